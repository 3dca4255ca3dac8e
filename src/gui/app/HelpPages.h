#pragma once

#include <QString>

namespace quorvalen::gui {

// The help pages shipped with the program, opened in the user's browser at a topic's anchor.
class HelpPages
{
public:
    // The pages next to the program (build tree) or in the installed data folder; empty when
    // neither exists.
    static QString locate();

    explicit HelpPages(QString indexFile)
        : m_index(std::move(indexFile))
    {}

    [[nodiscard]] bool available() const { return !m_index.isEmpty(); }
    // The page at the topic's anchor; topic 0 is the contents.
    [[nodiscard]] QString topicUrl(int topic) const;
    void open(int topic) const;

private:
    QString m_index;
};

} // namespace quorvalen::gui
