#pragma once

#include <QHostAddress>
#include <QString>

namespace quorvalen::gui {

// An address as text the same way whichever socket saw it: an IPv4 peer of a dual-stack socket
// ("::ffff:10.0.0.2") as plain IPv4, so that answers match the items sent to that computer.
inline QString plainAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace quorvalen::gui
