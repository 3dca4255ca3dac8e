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

// Qt reads no further ahead than this from a connection we do not read, so a paused connection
// holds little beyond its budgeted bytes; the rest waits in the system and slows its sender down.
constexpr qint64 ReadAheadBytes = qint64{256} << 10;
constexpr qsizetype FirstReserve = qsizetype{64} << 10;
// Connections waiting in the system's queue; many, so that a flood of silent ones does not make a
// good peer's connection attempt wait for the system's retries.
constexpr int ListenBacklog = 1024;
} // namespace

struct CItemSocket::Connection
{
    QTcpSocket* socket = nullptr;
    QTimer* limit = nullptr;
    QHostAddress peer; // taken when accepted: it is gone once the peer has closed
    QByteArray bytes;
    qsizetype nextDecodeAt = 1; // the first byte already tells junk apart
    qint64 received = 0;
    QElapsedTimer age;
    bool ignored = false;
    bool handled = false;
    bool paused = false; // waits for room in the memory budget

    // Bytes a second since it was accepted, for finding the slowest.
    [[nodiscard]] double rate() const { return double(received) * 1000.0 / double(age.elapsed() + 1); }
};

CItemSocket::CItemSocket(std::function<bool()> ignoring, QObject* parent)
    : QObject(parent)
    , m_ignoring(std::move(ignoring))
    , m_server(new QTcpServer(this))
{
    m_server->setListenBacklogSize(ListenBacklog);
    connect(m_server, &QTcpServer::newConnection, this, &CItemSocket::acceptPending);
}

CItemSocket::~CItemSocket()
{
    for (const std::unique_ptr<Connection>& connection : m_connections) {
        connection->socket->disconnect(this);
        connection->limit->disconnect(this);
    }
}

bool CItemSocket::listen(quint16 port, const QHostAddress& address)
{
    m_server->close();
    return m_server->listen(address, port);
}

void CItemSocket::close()
{
    m_server->close();
}

bool CItemSocket::isListening() const
{
    return m_server->isListening();
}

void CItemSocket::acceptPending()
{
    m_acceptQueued = false;
    // A batch at a time, so that the bytes of those just taken are read before the next ones
    // could push them out.
    for (int taken = 0; m_server->hasPendingConnections(); ++taken) {
        if (taken == MaxConnections) {
            if (!m_acceptQueued) {
                m_acceptQueued = true;
                QTimer::singleShot(0, this, &CItemSocket::acceptPending);
            }
            return;
        }
        makeRoomForOneMore();
        auto connection = std::make_unique<Connection>();
        Connection& c = *connection;
        c.socket = m_server->nextPendingConnection();
        c.peer = c.socket->peerAddress();
        c.socket->setReadBufferSize(ReadAheadBytes);
        c.ignored = m_ignoring && m_ignoring();
        c.age.start();
        c.limit = new QTimer(c.socket);
        c.limit->setSingleShot(true);
        c.limit->start(SilenceLimitMs);
        m_connections.push_back(std::move(connection));

        connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { readFrom(c); });
        connect(c.socket, &QTcpSocket::disconnected, this, [this, &c] { finish(c); });
        connect(c.limit, &QTimer::timeout, this, [this, &c] {
            note(c.received == 0 ? "dropped a connection that stayed silent" : "dropped a connection that took too long",
                 c.peer);
            drop(c);
        });
        readFrom(c); // bytes may have come with the connection
    }
}

void CItemSocket::makeRoomForOneMore()
{
    if (openConnections() < MaxConnections) {
        return;
    }
    // Silent ones go first, the longest silent first; then the one whose bytes come slowest. Only
    // when every connection is brand new does the oldest of them go.
    const auto worse = [](const std::unique_ptr<Connection>& a, const std::unique_ptr<Connection>& b) {
        const bool aYoung = a->received == 0 && !a->age.hasExpired(GraceMs);
        const bool bYoung = b->received == 0 && !b->age.hasExpired(GraceMs);
        if (aYoung != bYoung) {
            return bYoung; // a young one is never worse than an older one
        }
        if (a->received == 0 || b->received == 0) {
            if ((a->received == 0) != (b->received == 0)) {
                return a->received == 0;
            }
            return a->age.elapsed() > b->age.elapsed();
        }
        return a->rate() < b->rate();
    };
    const auto victim = std::min_element(m_connections.begin(), m_connections.end(), worse);
    note("dropped the slowest connection to make room for a new one", (*victim)->peer);
    drop(**victim);
}

bool CItemSocket::reserveFor(Connection& c, qsizetype more)
{
    const qsizetype needed = c.bytes.size() + more;
    const qsizetype had = c.bytes.capacity();
    if (needed <= had) {
        return true;
    }
    // Grown in steps, and never past what a message may hold, so that what is allocated stays
    // close to what arrived.
    const auto limit = static_cast<qsizetype>(net::MaxItemMessageBytes);
    qsizetype grown = std::min(std::max({needed, had * 2, FirstReserve}), limit);
    grown = std::max(grown, needed);
    if (m_held - had + grown > MemoryBudget) {
        grown = needed;
        if (m_held - had + grown > MemoryBudget) {
            return false;
        }
    }
    c.bytes.reserve(grown);
    m_held += c.bytes.capacity() - had;
    return true;
}

void CItemSocket::readFrom(Connection& c)
{
    if (c.handled) {
        return;
    }
    qint64 available = c.socket->bytesAvailable();
    if (available <= 0) {
        return;
    }
    if (c.ignored) {
        c.socket->readAll(); // read only so that the connection closes quietly
        return;
    }
    // Past the largest message nothing more is needed to know it is not one of ours.
    const qint64 wanted = std::min<qint64>(available, qint64(net::MaxItemMessageBytes) + 1 - c.bytes.size());
    if (wanted <= 0 || !reserveFor(c, wanted)) {
        c.paused = true; // until another connection lets go of its bytes
        return;
    }
    c.paused = false;
    if (c.received == 0) {
        c.limit->start(MessageLimitMs);
    }
    const qsizetype before = c.bytes.size();
    c.bytes.resize(before + wanted);
    const qint64 got = c.socket->read(c.bytes.data() + before, wanted);
    c.bytes.resize(before + std::max<qint64>(got, 0));
    c.received += std::max<qint64>(got, 0);
    // The sender closes after its last byte, so a whole message is certain only then; meanwhile
    // the bytes are tried each time they have doubled, which keeps reading linear and still turns
    // junk and oversized streams away early.
    if (c.bytes.size() >= c.nextDecodeAt || c.bytes.size() > qsizetype{net::MaxItemMessageBytes}) {
        decode(c);
    }
}

bool CItemSocket::decode(Connection& c)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.constData());
    const net::DecodeResult result = net::decodeItemMessage({data, static_cast<std::size_t>(c.bytes.size())});
    const QHostAddress peer = c.peer;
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
    if (!c.handled && !c.ignored) {
        // What came with the close: it is all there is now, so it is read whatever the budget.
        const QByteArray last = c.socket->readAll();
        if (!c.bytes.isEmpty() || !last.isEmpty()) {
            const qsizetype had = c.bytes.capacity();
            c.bytes.append(last.left(qsizetype(net::MaxItemMessageBytes) + 1 - c.bytes.size()));
            m_held += c.bytes.capacity() - had;
            if (decode(c)) {
                return;
            }
            note("a connection closed before its message was whole", c.peer);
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
        << (m_unlogged > 0 ? QStringLiteral("(and %1 more such notes since the last one)").arg(m_unlogged)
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
    m_held -= connection->bytes.capacity();
    connection->limit->stop();
    connection->limit->disconnect(this);
    connection->socket->disconnect(this);
    connection->socket->close();
    connection->socket->deleteLater();
    QTimer::singleShot(0, this, &CItemSocket::resumePaused);
}

void CItemSocket::resumePaused()
{
    std::vector<QTcpSocket*> paused;
    for (const std::unique_ptr<Connection>& connection : m_connections) {
        if (connection->paused) {
            paused.push_back(connection->socket);
        }
    }
    // Each read may drop connections, so each is looked up again.
    for (QTcpSocket* socket : paused) {
        const auto found = std::find_if(m_connections.begin(), m_connections.end(), [socket](const auto& held) {
            return held->socket == socket;
        });
        if (found != m_connections.end()) {
            readFrom(**found);
        }
    }
}

} // namespace quorvalen::gui
