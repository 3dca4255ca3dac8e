#include "platform/mail/SmtpPassword.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

#include "platform/mail/SmtpMailer.h"

namespace quorvalen::platform {

std::optional<QString> storeSmtpPassword(const std::string& user, const std::string& server, const QString& password)
{
    QKeychain::WritePasswordJob job(SmtpMailer::keyringService());
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a file in plain text
    job.setKey(SmtpMailer::keyringKey(user, server));
    job.setTextData(password);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        return job.errorString();
    }
    return std::nullopt;
}

} // namespace quorvalen::platform
