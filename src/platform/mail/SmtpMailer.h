#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "core/mail/ItemMailer.h"

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::platform {

class SmtpWorker;

// Sends messages silently to the mail server of the Mail settings, on a thread of its own, with
// the password from the desktop's keyring. Without a recipient or a server nothing is sent and
// nothing is shown; a failure is logged once, never with the password.
class SmtpMailer final
    : public QObject
    , public mail::MailClient
{
    Q_OBJECT

public:
    // The keyring service under which the password is kept.
    static QString keyringService();
    // The keyring entry of a login name and server.
    static QString keyringKey(const std::string& user, const std::string& server);

    explicit SmtpMailer(const settings::CAppSettings& settings, QObject* parent = nullptr);
    // Ends a transfer in progress and waits for the thread.
    ~SmtpMailer() override;

    // Queues the message; Sent means accepted for sending, the outcome comes with finished().
    mail::MailResult send(const mail::MailMessage& message, mail::MailMode mode) override;

signals:
    void finished(bool delivered);

private:
    void report(bool delivered, const QString& error);

    const settings::CAppSettings& m_settings;
    std::unique_ptr<SmtpWorker> m_worker;
    QString m_lastError; // a failure already logged, until the next success
};

} // namespace quorvalen::platform
