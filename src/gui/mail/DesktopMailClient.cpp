#include "gui/mail/DesktopMailClient.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

#include "core/mail/MailtoUrl.h"

namespace quorvalen::gui {

mail::MailResult DesktopMailClient::send(const mail::MailMessage& message, mail::MailMode /*mode*/)
{
    // The link is already percent-encoded; taken as it is, nothing is decoded or encoded twice.
    const QByteArray link = QByteArray::fromStdString(mail::mailtoUrl(message));
    if (QDesktopServices::openUrl(QUrl::fromEncoded(link, QUrl::StrictMode))) {
        m_attempt.clear();
        return mail::MailResult::Sent;
    }
    // The opener Qt tries first for a mailto: link (its other candidates are browsers).
    m_attempt = QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()
                    ? "The command tried was xdg-open, which is not installed (it comes with xdg-utils)."
                    : "The command tried was xdg-open, which could not be started.";
    return mail::MailResult::Failed;
}

std::string DesktopMailClient::attemptDescription() const
{
    return m_attempt;
}

} // namespace quorvalen::gui
