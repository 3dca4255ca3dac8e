/*
 * Turns a mail message into an SMTP job and tells the owner how it went. send() builds the text,
 * then gives the job to the worker at once when no login name is set, or first lets an
 * asynchronous keyring lookup fill in the password. The worker's callback arrives on the worker's
 * thread and is queued back to this object's thread, so report() can use m_lastError without a
 * lock.
 */
#include "platform/mail/SmtpMailer.h"

#include <qt6keychain/keychain.h>

#include <QDateTime>
#include <QUuid>

#include "core/mail/SmtpMessage.h"
#include "core/settings/AppSettings.h"
#include "platform/mail/KeyringPassword.h"
#include "platform/mail/SmtpWorker.h"

namespace quorvalen::platform {

QString SmtpMailer::keyringService()
{
    // The qualifier reaches the namespace function; without it this member would call itself.
    return platform::keyringService();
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

// Defined here because unique_ptr needs the complete SmtpWorker to delete it.
SmtpMailer::~SmtpMailer() = default;

mail::MailResult SmtpMailer::send(const mail::MailMessage& message, mail::MailMode /*mode*/)
{
    const std::string server = m_settings.get<settings::Setting::SmtpServer>();
    // This exit emits no finished(), whereas an unusable address below emits finished(false)
    // before send() returns.
    if (server.empty() || message.recipient.empty()) {
        return mail::MailResult::Failed;
    }
    const std::string sender = m_settings.get<settings::Setting::SmtpSender>();
    const std::optional<std::string> text = mail::smtpMessageText(
        message,
        {sender, QDateTime::currentSecsSinceEpoch(), QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()});
    if (!text) {
        report(false, QStringLiteral("the recipient or the sender is not a usable e-mail address"));
        return mail::MailResult::Failed;
    }
    // The envelope takes the bare addresses; the headers keep the names.
    SmtpJob job{server,
                m_settings.get<settings::Setting::SmtpUser>(),
                {},
                mail::parseMailAddress(sender)->address,
                mail::parseMailAddress(message.recipient)->address,
                *text};
    if (job.user.empty()) {
        m_worker->add(std::move(job));
        return mail::MailResult::Sent;
    }
    auto* lookup = new QKeychain::ReadPasswordJob(keyringService(), this);
    // Must come before the connect, whose lambda takes the job and its user by move.
    lookup->setKey(keyringKey(job.user, server));
    lookup->setInsecureFallback(false);
    // With this object as context, the lambda is dropped if the mailer goes first.
    connect(lookup, &QKeychain::Job::finished, this, [this, lookup, job = std::move(job)]() mutable {
        if (lookup->error() == QKeychain::NoError) {
            job.password = lookup->textData().toStdString();
            m_worker->add(std::move(job));
        } else if (lookup->error() == QKeychain::EntryNotFound) {
            // A login without its password can only fail, and some servers never answer it.
            report(false, QStringLiteral("the keyring holds no password for \"SMTP User\""));
        } else {
            report(false, QStringLiteral("the password could not be read from the keyring"));
        }
    });
    lookup->start();
    return mail::MailResult::Sent;
}

void SmtpMailer::report(bool delivered, const QString& error)
{
    if (delivered) {
        // Forgetting the failure lets the same one be logged again after a success.
        m_lastError.clear();
    } else if (error != m_lastError) {
        // Once per kind of failure: a server that is down does not fill the log at every reminder.
        qWarning("An e-mail reminder could not be sent: %s.", qUtf8Printable(error));
        m_lastError = error;
    }
    emit finished(delivered);
}

} // namespace quorvalen::platform
