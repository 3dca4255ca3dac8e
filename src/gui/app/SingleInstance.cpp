#include "gui/app/SingleInstance.h"

#include <optional>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "cli/ScriptRequest.h"
#include "platform/InstanceSocket.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ConnectTimeoutMs = 2000;
constexpr int AnswerTimeoutMs = 5000;
// A request is one short line; a client that sends more, or nothing, is dropped.
constexpr qint64 MaxRequestBytes = 64;
constexpr int IdleClientMs = 3000;
constexpr int MaxPendingClients = 8;
QString idleTimerName()
{
    return u"idle"_s;
}

QByteArray requestLine(SingleInstance::Request request)
{
    return request == SingleInstance::Request::Sticky ? "sticky\n"_ba : "show\n"_ba;
}

} // namespace

QString SingleInstance::serverName(const QString& dataFolder)
{
    return platform::instanceServerName(dataFolder);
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
    if (!socket.waitForConnected(ConnectTimeoutMs) || !platform::peerIsThisUser(socket.socketDescriptor())) {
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
        if (!platform::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        auto* idle = new QTimer(socket);
        idle->setObjectName(idleTimerName());
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(IdleClientMs);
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
    if (const std::optional<qsizetype> payload = cli::scriptPayloadSize(line)) {
        // The rest of the connection is the script's: its reading, its time-outs and its answer.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        delete socket->findChild<QTimer*>(idleTimerName());
        emit scriptConnected(socket, *payload);
        return;
    }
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
