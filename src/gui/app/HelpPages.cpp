#include "gui/app/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvalen::gui {

QString HelpPages::locate()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {programDir.filePath(QStringLiteral("help/index.html")),
                                     programDir.filePath(QStringLiteral("../share/quorvalen/help/index.html"))}) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

QString HelpPages::topicUrl(int topic) const
{
    QUrl url = QUrl::fromLocalFile(m_index);
    if (topic != 0) {
        url.setFragment(QStringLiteral("topic-%1").arg(topic));
    }
    return url.toString();
}

void HelpPages::open(int topic) const
{
    if (available()) {
        QDesktopServices::openUrl(QUrl(topicUrl(topic)));
    }
}

} // namespace quorvalen::gui
