/*
 * Wraps QtKeychain's asynchronous jobs in calls that return only once the keyring has answered.
 * Reading and storing each put a job on the stack, give it its key and run it through waitFor().
 * The job's error code is then turned into the caller's result.
 */
#include "platform/mail/KeyringPassword.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace quorvalen::platform {

namespace {

void waitFor(QKeychain::Job& job)
{
    // The jobs live on the stack of the calling function, so a job that deleted itself on
    // finishing would be destroyed twice.
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a file in plain text
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

QString keyringService()
{
    return QStringLiteral("Quorvalen");
}

KeyringRead readKeyringPassword(const QString& key)
{
    QKeychain::ReadPasswordJob job(keyringService());
    job.setKey(key);
    waitFor(job);
    if (job.error() == QKeychain::NoError) {
        return {KeyringStatus::Found, job.textData(), {}};
    }
    if (job.error() == QKeychain::EntryNotFound) {
        return {KeyringStatus::Missing, {}, {}};
    }
    return {KeyringStatus::Failed, {}, job.errorString()};
}

std::optional<QString> storeKeyringPassword(const QString& key, const QString& password)
{
    QKeychain::WritePasswordJob job(keyringService());
    job.setKey(key);
    job.setTextData(password);
    waitFor(job);
    if (job.error() != QKeychain::NoError) {
        return job.errorString();
    }
    return std::nullopt;
}

} // namespace quorvalen::platform
