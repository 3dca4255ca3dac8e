/*
 * Turns a help topic into a local file address with an anchor and hands it to an opener, by
 * default the desktop's. An empty index path means there are no pages.
 */
#include "gui/app/HelpPages.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/model/AccountPorts.h"
#include "gui/app/AppTexts.h"
#include "gui/app/DataFiles.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

QString HelpPages::locate()
{
    return locateDataFile(QStringLiteral("help/index.html"));
}

HelpPages::HelpPages(QString indexFile, model::UserPrompts& prompts, UrlOpener opener)
    : m_index(std::move(indexFile))
    , m_prompts(prompts)
    , m_opener(opener ? std::move(opener) : UrlOpener(&QDesktopServices::openUrl))
{}

QString HelpPages::topicUrl(help::Topic topic) const
{
    QUrl url = QUrl::fromLocalFile(m_index);
    if (topic != help::None) {
        // A topic whose value is 12 gives an address ending in "#topic-12", so the anchors in the
        // page must follow that pattern.
        url.setFragment(QStringLiteral("topic-%1").arg(static_cast<int>(topic)));
    }
    return url.toString();
}

void HelpPages::open(help::Topic topic) const
{
    // Without pages the opener is not called and no message appears.
    if (available() && !m_opener(QUrl(topicUrl(topic)))) {
        m_prompts.inform(toStdString(QString::fromUtf8(texts::NoBrowserForHelp).arg(m_index)),
                         model::MessageIcon::Warning);
    }
}

} // namespace quorvalen::gui
