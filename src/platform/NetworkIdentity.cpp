/*
 * Asks Qt for the host name, and the environment and then the account database for the user,
 * turning empty answers into nullopt. Addresses are folded to IPv4 where Qt can convert them.
 */
#include "platform/NetworkIdentity.h"

#include <array>

#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>

namespace quorvalen::platform {

std::optional<std::string> computerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? std::nullopt : std::optional(name.toStdString());
}

std::optional<std::string> userName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const QByteArray name = qgetenv(variable); !name.isEmpty()) {
            return name.toStdString();
        }
    }
    // Started without a login environment (a service, su): the account database knows.
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    // With no matching entry getpwuid_r still returns 0 but leaves found null, so both are tested.
    // The strings of entry lie in buffer, so the name is copied out before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        return std::string(found->pw_name);
    }
    return std::nullopt;
}

QString plainAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace quorvalen::platform
