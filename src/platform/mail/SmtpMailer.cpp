#include "platform/mail/SmtpMailer.h"

#include <qt6keychain/keychain.h>

#include <QDateTime>
#include <QUuid>

#include "core/mail/SmtpMessage.h"
#include "core/settings/AppSettings.h"
#include "platform/mail/SmtpWorker.h"

namespace quorvalen::platform {

QString SmtpMailer::keyringService()
{
    return QStringLiteral("Quorvalen");
}

QString SmtpMailer::keyringKey(const std::string& user, const std::string& server)
{
    return QStringLiteral("SMTP ") + QString::fromStdString(user) + QLatin1Char(' ') + QString::fromStdString(server);
}

SmtpMailer::SmtpMailer(const settings::CAppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_worker(std::make_unique<SmtpWorker>([this](const std::string& error) {
        // Back on the thread of this object.
        QMetaObject::invokeMethod(
            this, [this, error] { report(error.empty(), QString::fromStdString(error)); }, Qt::QueuedConnection);
    }))
{}

SmtpMailer::~SmtpMailer() = default;

mail::MailResult SmtpMailer::send(const mail::MailMessage& message, mail::MailMode /*mode*/)
{
    const std::string server = m_settings.smtpServer();
    if (server.empty() || message.recipient.empty()) {
        return mail::MailResult::Failed;
    }
    const std::string sender = m_settings.smtpSender();
    const std::optional<std::string> text = mail::smtpMessageText(
        message,
        {sender, QDateTime::currentSecsSinceEpoch(), QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()});
    if (!text) {
        report(false, QStringLiteral("the recipient or the sender is not a usable e-mail address"));
        return mail::MailResult::Failed;
    }
    const std::string user = m_settings.smtpUser();
    if (user.empty()) {
        submit(*text, {});
        return mail::MailResult::Sent;
    }
    auto* job = new QKeychain::ReadPasswordJob(keyringService(), this);
    job->setKey(keyringKey(user, server));
    job->setInsecureFallback(false);
    connect(job, &QKeychain::Job::finished, this, [this, job, mail = *text] {
        if (job->error() == QKeychain::NoError) {
            submit(mail, job->textData().toStdString());
        } else if (job->error() == QKeychain::EntryNotFound) {
            submit(mail, {}); // a server that wants no password
        } else {
            report(false, QStringLiteral("the password could not be read from the keyring"));
        }
    });
    job->start();
    return mail::MailResult::Sent;
}

void SmtpMailer::submit(std::string text, std::string password)
{
    m_worker->add({m_settings.smtpServer(),
                   m_settings.smtpUser(),
                   std::move(password),
                   m_settings.smtpSender(),
                   m_settings.mailTo(),
                   std::move(text)});
}

void SmtpMailer::report(bool delivered, const QString& error)
{
    if (delivered) {
        m_lastError.clear();
    } else if (error != m_lastError) {
        // Once per kind of failure: a server that is down does not fill the log at every reminder.
        qWarning("An e-mail reminder could not be sent: %s.", qUtf8Printable(error));
        m_lastError = error;
    }
    emit finished(delivered);
}

} // namespace quorvalen::platform
