#pragma once

#include <string>

#include <QString>

namespace quorvalen::platform {

// The keyring entry of a sync login: one per user and server, so that two accounts on different
// servers, or two users on one, never share a password.
inline QString syncKeyringKey(const std::string& user, const std::string& server)
{
    return QStringLiteral("CalDAV ") + QString::fromStdString(user) + QLatin1Char(' ') + QString::fromStdString(server);
}

} // namespace quorvalen::platform
