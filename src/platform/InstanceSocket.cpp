#include "platform/InstanceSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>

namespace quorvalen::platform {

using namespace Qt::Literals::StringLiterals;

QString instanceServerName(const QString& dataFolder)
{
    const QByteArray folder = QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
    // A plain name: Qt places the socket in the system's temporary folder. Not in the runtime
    // folder, which a start under su or from another session may have elsewhere or not at all;
    // every start of the same user on the same data folder must meet here. The user id keeps
    // users apart, and both sides check who is at the other end.
    return u"quorvalen-"_s + QString::number(::getuid()) + u'-' + hash;
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    ucred peer = {};
    socklen_t size = sizeof(peer);
    const auto descriptor = static_cast<int>(socketDescriptor);
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace quorvalen::platform
