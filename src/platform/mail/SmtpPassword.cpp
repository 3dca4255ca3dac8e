/*
 * Stores the password under the key that SmtpMailer::send() looks up, since both build it with
 * SmtpMailer::keyringKey().
 */
#include "platform/mail/SmtpPassword.h"

#include "platform/mail/KeyringPassword.h"
#include "platform/mail/SmtpMailer.h"

namespace quorvalen::platform {

std::optional<QString> storeSmtpPassword(const std::string& user, const std::string& server, const QString& password)
{
    return storeKeyringPassword(SmtpMailer::keyringKey(user, server), password);
}

} // namespace quorvalen::platform
