#pragma once

#include <optional>
#include <string>

#include <QHostAddress>
#include <QString>

namespace quorvalen::platform {

// Who this computer and its user are, as messages to other computers name them; nothing when the
// system cannot tell.
std::optional<std::string> computerName();
std::optional<std::string> userName();

// An address as text the same way whichever socket saw it: an IPv4 peer of a dual-stack socket
// ("::ffff:10.0.0.2") as plain IPv4, so that answers match the items sent to that computer.
QString plainAddress(const QHostAddress& address);

} // namespace quorvalen::platform
