#include "gui/app/SingleInstance.h"

#include <optional>

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ConnectTimeoutMs = 2000;
constexpr int AnswerTimeoutMs = 5000;
// A request is one short line; a client that sends more, or nothing, is dropped.
constexpr qint64 MaxRequestBytes = 64;
constexpr int IdleClientMs = 3000;
constexpr int MaxPendingClients = 8;

QByteArray requestLine(SingleInstance::Request request)
{
    return request == SingleInstance::Request::Sticky ? "sticky\n"_ba : "show\n"_ba;
}

// The other end of a connected socket runs as this user. The socket lives in a folder every user
// can write to, so a name taken by someone else must not be answered or believed.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred peer = {};
    socklen_t size = sizeof(peer);
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

QString SingleInstance::serverName(const QString& dataFolder)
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

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent)
    , m_name(std::move(serverName))
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim(Request request)
{
    if (sendRequest(m_name, request)) {
        return Claim::HandedOver;
    }
    if (listen()) {
        return Claim::Claimed;
    }
    // Another start may have begun listening since the first attempt; otherwise the socket file
    // is a leftover of a program that ended without removing it.
    if (sendRequest(m_name, request)) {
        return Claim::HandedOver;
    }
    QLocalServer::removeServer(m_name);
    return listen() ? Claim::Claimed : Claim::Failed;
}

bool SingleInstance::isListening() const
{
    return m_server != nullptr && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (m_server == nullptr) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->setMaxPendingConnections(MaxPendingClients);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    return m_server->listen(m_name);
}

bool SingleInstance::sendRequest(const QString& serverName, Request request)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(ConnectTimeoutMs) || !peerIsThisUser(socket)) {
        return false;
    }
    socket.write(requestLine(request));
    if (!socket.waitForBytesWritten(ConnectTimeoutMs)) {
        return false;
    }
    // The running program answers as soon as it has read the request; while it is still starting
    // the answer may take a moment, and the request stays queued for it meanwhile.
    socket.waitForReadyRead(AnswerTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(IdleClientMs, socket, [socket] { socket->abort(); });
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxRequestBytes) {
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(MaxRequestBytes).trimmed();
    std::optional<Request> request;
    if (line == "show") {
        request = Request::Show;
    } else if (line == "sticky") {
        request = Request::Sticky;
    }
    if (!request) {
        socket->abort();
        return;
    }
    socket->write("ok\n");
    socket->disconnectFromServer();
    // Acted on from the event loop, so the answer leaves before any dialog the request opens.
    QTimer::singleShot(0, this, [this, request] { emit requestReceived(*request); });
}

} // namespace quorvalen::gui
