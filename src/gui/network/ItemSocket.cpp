#include "gui/network/ItemSocket.h"

#include <algorithm>

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/NetworkIdentity.h"

namespace quorvalen::gui {

namespace {
Q_LOGGING_CATEGORY(lcNetwork, "quorvalen.network")
}

struct CItemSocket::Connection
{
    QTcpSocket* socket = nullptr;
    QTimer* silence = nullptr;
    QTimer* total = nullptr;
    QByteArray bytes;
    qsizetype nextDecodeAt = 1; // the first byte already tells junk apart
    quint64 lastActivity = 0;
    QElapsedTimer quiet; // since the last byte
    bool ignored = false;
    bool handled = false;
};

CItemSocket::CItemSocket(std::function<bool()> ignoring, QObject* parent)
    : QObject(parent)
    , m_ignoring(std::move(ignoring))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &CItemSocket::acceptPending);
}

CItemSocket::~CItemSocket()
{
    for (const std::unique_ptr<Connection>& connection : m_connections) {
        connection->socket->disconnect(this);
    }
}

bool CItemSocket::listen(quint16 port, const QHostAddress& address)
{
    m_server->close();
    return m_server->listen(address, port);
}

bool CItemSocket::isListening() const
{
    return m_server->isListening();
}

void CItemSocket::acceptPending()
{
    while (m_server->hasPendingConnections()) {
        if (openConnections() >= MaxConnections) {
            // The one that has waited longest without a byte makes room, so silent peers cannot
            // keep the others out; while all of them are busy, the rest wait in the system's queue.
            const auto idlest =
                std::min_element(m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
                    return a->lastActivity < b->lastActivity;
                });
            if (!(*idlest)->quiet.hasExpired(IdleBeforeMakingRoomMs)) {
                m_server->pauseAccepting();
                QTimer::singleShot(IdleBeforeMakingRoomMs, this, [this] {
                    m_server->resumeAccepting();
                    acceptPending();
                });
                return;
            }
            note("dropped a connection to make room for a newer one", (*idlest)->socket->peerAddress());
            drop(**idlest);
        }
        auto connection = std::make_unique<Connection>();
        Connection& c = *connection;
        c.socket = m_server->nextPendingConnection();
        c.ignored = m_ignoring && m_ignoring();
        c.lastActivity = ++m_activity;
        c.quiet.start();
        c.silence = new QTimer(c.socket);
        c.silence->setSingleShot(true);
        c.silence->start(SilenceLimitMs);
        c.total = new QTimer(c.socket);
        c.total->setSingleShot(true);
        c.total->start(TotalLimitMs);
        m_connections.push_back(std::move(connection));

        connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { readFrom(c); });
        connect(c.socket, &QTcpSocket::disconnected, this, [this, &c] { finish(c); });
        connect(c.silence, &QTimer::timeout, this, [this, &c] {
            note("dropped a connection that went silent", c.socket->peerAddress());
            drop(c);
        });
        connect(c.total, &QTimer::timeout, this, [this, &c] {
            note("dropped a connection that took too long", c.socket->peerAddress());
            drop(c);
        });
        readFrom(c); // bytes may have come with the connection
    }
}

void CItemSocket::readFrom(Connection& c)
{
    if (c.handled) {
        return;
    }
    const QByteArray arrived = c.socket->readAll();
    if (arrived.isEmpty()) {
        return;
    }
    c.silence->start(SilenceLimitMs);
    c.lastActivity = ++m_activity;
    c.quiet.start();
    if (c.ignored) {
        return; // read only so that the connection closes quietly
    }
    c.bytes.append(arrived);
    // The sender closes after its last byte, so a whole message is certain only then; meanwhile
    // the bytes are tried each time they have doubled, which keeps reading linear and still turns
    // junk and oversized streams away early.
    if (c.bytes.size() >= c.nextDecodeAt || c.bytes.size() >= qsizetype{net::MaxItemMessageBytes}) {
        decode(c);
    }
}

bool CItemSocket::decode(Connection& c)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.constData());
    const net::DecodeResult result = net::decodeItemMessage({data, static_cast<std::size_t>(c.bytes.size())});
    const QHostAddress peer = c.socket->peerAddress();
    switch (result.status) {
    case net::DecodeStatus::NeedMore:
        c.nextDecodeAt = c.bytes.size() * 2;
        return false;
    case net::DecodeStatus::Complete:
        c.handled = true;
        // Handled from the event loop, never from inside this socket's own signal.
        QTimer::singleShot(0, this, [this, message = result.message, peer] { emit received(message, peer); });
        break;
    case net::DecodeStatus::Bad:
        c.handled = true;
        note("turned away bytes that are not an item message", peer);
        QTimer::singleShot(0, this, [this, peer] { emit incompatible(peer); });
        break;
    }
    drop(c);
    return true;
}

void CItemSocket::finish(Connection& c)
{
    if (!c.handled) {
        const QByteArray last = c.socket->readAll(); // what came with the close
        if (!c.ignored && (!c.bytes.isEmpty() || !last.isEmpty())) {
            c.bytes.append(last);
            if (decode(c)) {
                return;
            }
            note("a connection closed before its message was whole", c.socket->peerAddress());
        }
    }
    drop(c);
}

void CItemSocket::note(const char* what, const QHostAddress& peer)
{
    // A flood of bad connections must not become a flood of log lines.
    if (m_logged.isValid() && !m_logged.hasExpired(10'000)) {
        ++m_unlogged;
        return;
    }
    qCInfo(lcNetwork).noquote()
        << what << "from" << platform::plainAddress(peer)
        << (m_unlogged > 0 ? QStringLiteral("(and %1 more of the kind since the last note)").arg(m_unlogged)
                           : QString());
    m_unlogged = 0;
    m_logged.start();
}

void CItemSocket::drop(Connection& c)
{
    const auto found =
        std::find_if(m_connections.begin(), m_connections.end(), [&c](const auto& held) { return held.get() == &c; });
    if (found == m_connections.end()) {
        return;
    }
    std::unique_ptr<Connection> connection = std::move(*found);
    m_connections.erase(found);
    connection->silence->stop();
    connection->total->stop();
    connection->socket->disconnect(this);
    connection->socket->close();
    connection->socket->deleteLater();
    if (!m_server->isListening()) {
        return;
    }
    m_server->resumeAccepting();
    QTimer::singleShot(0, this, &CItemSocket::acceptPending);
}

} // namespace quorvalen::gui
