#pragma once

#include <QString>

namespace quorvalen::platform {

// The local socket on which the desktop program of one user and data folder answers later starts
// and the command line, wherever the runtime folder is.
QString instanceServerName(const QString& dataFolder);

// Whether the other end of a connected local socket runs as this user. The socket lives in a
// folder every user can write to, so a name taken by someone else must not be answered or believed.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace quorvalen::platform
