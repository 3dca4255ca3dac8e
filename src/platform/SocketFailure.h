#pragma once

#include <QAbstractSocket>

#include "core/net/SendFailure.h"

namespace quorvalen::platform {

// What a failed connection or write means, with the system's error number where there is one:
// Qt reports its own error kinds, several system errors sharing one kind, so the number is
// recovered from which of them it was.
net::SendFailure socketFailure(QAbstractSocket::SocketError error, const QString& errorString);

// A time limit of our own ran out: the system reported nothing.
net::SendFailure timeLimitFailure(int limitMs);

} // namespace quorvalen::platform
