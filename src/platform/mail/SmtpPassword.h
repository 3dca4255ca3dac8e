#pragma once

#include <optional>
#include <string>

#include <QString>

namespace quorvalen::platform {

// Keeps the mail server password of a login name and server in the desktop's keyring, waiting
// for the keyring to answer. Nothing on success, else why not (never with the password).
std::optional<QString> storeSmtpPassword(const std::string& user, const std::string& server, const QString& password);

} // namespace quorvalen::platform
