#pragma once

#include <functional>

#include <QString>

#include "gui/common/HelpTopics.h"

class QUrl;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// The help pages shipped with the program, opened in the user's browser at a topic's anchor.
class HelpPages
{
public:
    // Starts the browser on an address; false when none could be started.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // The pages next to the program (build tree) or in the installed data folder; empty when
    // neither exists.
    static QString locate();

    // Without an opener, the desktop's browser opens the pages.
    HelpPages(QString indexFile, model::UserPrompts& prompts, UrlOpener opener = {});

    [[nodiscard]] bool available() const { return !m_index.isEmpty(); }
    // The page at the topic's anchor; help::None is the page from its start.
    [[nodiscard]] QString topicUrl(help::Topic topic) const;
    // When no browser starts, the user is told where the pages are.
    void open(help::Topic topic) const;

private:
    QString m_index;
    model::UserPrompts& m_prompts;
    UrlOpener m_opener;
};

} // namespace quorvalen::gui
