#include "gui/mail/DesktopMailClient.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

#include "core/mail/MailtoUrl.h"

namespace quorvalen::gui {

mail::MailResult DesktopMailClient::send(const mail::MailMessage& message, mail::MailMode /*mode*/)
{
    // The link is already percent-encoded; taken as it is, nothing is decoded or encoded twice.
    const QByteArray link = QByteArray::fromStdString(mail::mailtoUrl(message));
    return QDesktopServices::openUrl(QUrl::fromEncoded(link, QUrl::StrictMode)) ? mail::MailResult::Sent
                                                                                : mail::MailResult::Failed;
}

} // namespace quorvalen::gui
