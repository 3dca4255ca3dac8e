#include "gui/network/ItemSocket.h"

#include <algorithm>

#include <QHash>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/NetworkIdentity.h"

namespace quorvalen::gui {

namespace {
Q_LOGGING_CATEGORY(lcNetwork, "quorvalen.network")

// Qt reads no further ahead than this from a connection we do not read, so a connection holds
// little beyond its budgeted bytes; the rest waits in the system and slows its sender down. One
// without a slot may bring a small message whole, no more.
constexpr qint64 ReadAheadBytes = qint64{256} << 10;
constexpr qint64 WaitingReadAheadBytes = qint64{4} << 10;
constexpr qsizetype FirstReserve = qsizetype{64} << 10;
// Connections waiting in the system's queue; many, so that a flood of new connections does not
// make a good peer's connection attempt wait for the system's retries.
constexpr int ListenBacklog = 1024;
constexpr int SlowCheckMs = 250;

// Notes each connection's peer the moment the system hands the connection over: a peer that has
// sent its message and closed may be gone by the time the connection is taken from the queue,
// and Qt then no longer knows its address.
class PeerNotingServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

    QHostAddress takePeer(QTcpSocket* socket) { return m_peers.take(socket); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        m_peers.insert(socket, socket->peerAddress());
        addPendingConnection(socket);
    }

private:
    QHash<QTcpSocket*, QHostAddress> m_peers;
};
} // namespace

struct CItemSocket::Connection
{
    QTcpSocket* socket = nullptr;
    QTimer* limit = nullptr;
    QHostAddress peer; // taken when accepted: it is gone once the peer has closed
    QByteArray bytes;
    qsizetype nextDecodeAt = 1; // the first byte already tells junk apart
    qint64 received = 0;
    QElapsedTimer age;     // since accepted
    QElapsedTimer reading; // since it got its slot
    bool hasSlot = false;
    bool ignored = false;
    bool handled = false;
    bool paused = false; // waits for room in the memory budget

    [[nodiscard]] double rate() const { return double(received) * 1000.0 / double(reading.elapsed() + 1); }
    [[nodiscard]] bool slow() const { return reading.hasExpired(SlowAfterMs) && rate() < SlowBytesPerSecond; }
};

CItemSocket::CItemSocket(std::function<bool()> ignoring, QObject* parent)
    : QObject(parent)
    , m_ignoring(std::move(ignoring))
    , m_server(new PeerNotingServer(this))
    , m_slowCheck(new QTimer(this))
{
    m_server->setListenBacklogSize(ListenBacklog);
    m_slowCheck->setSingleShot(true);
    connect(m_server, &QTcpServer::newConnection, this, &CItemSocket::acceptPending);
    connect(m_slowCheck, &QTimer::timeout, this, &CItemSocket::promoteWaiting);
}

CItemSocket::~CItemSocket()
{
    deleteClosed();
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

bool CItemSocket::isListening() const
{
    return m_server->isListening();
}

void CItemSocket::acceptPending()
{
    m_acceptQueued = false;
    // A batch at a time, so that the bytes of those just taken are seen before the next ones
    // could push them out.
    for (int taken = 0; m_server->hasPendingConnections(); ++taken) {
        if (taken == MaxConnections) {
            if (!m_acceptQueued) {
                m_acceptQueued = true;
                QTimer::singleShot(0, this, &CItemSocket::acceptPending);
            }
            return;
        }
        if (!makeRoomForOneMore()) {
            return;
        }
        auto connection = std::make_unique<Connection>();
        Connection& c = *connection;
        c.socket = m_server->nextPendingConnection();
        c.peer = static_cast<PeerNotingServer*>(m_server)->takePeer(c.socket);
        c.socket->setReadBufferSize(WaitingReadAheadBytes);
        c.ignored = m_ignoring && m_ignoring();
        c.age.start();
        c.limit = new QTimer(c.socket);
        c.limit->setSingleShot(true);
        c.limit->start(SilenceLimitMs);
        m_connections.push_back(std::move(connection));

        connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { readFrom(c); });
        connect(c.socket, &QTcpSocket::disconnected, this, [this, &c] { finish(c); });
        connect(c.limit, &QTimer::timeout, this, [this, &c] {
            note(c.hasSlot ? "dropped a connection that took too long" : "dropped a connection that stayed silent",
                 c.peer);
            drop(c);
        });
        readFrom(c); // bytes may have come with the connection
    }
}

bool CItemSocket::makeRoomForOneMore()
{
    if (openConnections() - m_reading < MaxWaitingConnections) {
        return true;
    }
    // Of those without a slot, the one with the fewest bytes ready goes, the oldest of them first:
    // a silent one before one that has its message ready.
    Connection* victim = nullptr;
    qint64 fewest = 0;
    for (const std::unique_ptr<Connection>& held : m_connections) {
        if (held->hasSlot) {
            continue;
        }
        const qint64 ready = held->socket->bytesAvailable();
        if (victim == nullptr || ready < fewest) {
            victim = held.get();
            fewest = ready;
        }
    }
    if (victim == nullptr) {
        return true;
    }
    // A connection just taken has not had its first bytes read yet; rather than push it out, the
    // new ones wait in the system's queue, which a good peer's connection joins like any other.
    if (!victim->age.hasExpired(GraceMs)) {
        m_server->pauseAccepting();
        QTimer::singleShot(GraceMs - victim->age.elapsed() + 1, this, [this] {
            m_server->resumeAccepting();
            acceptPending();
        });
        return false;
    }
    note("dropped a waiting connection to make room for a new one", victim->peer);
    drop(*victim, Deletion::Now);
    return true;
}

bool CItemSocket::takeSlot(Connection& c)
{
    if (c.hasSlot) {
        return true;
    }
    if (m_reading >= MaxConnections) {
        std::unique_ptr<Connection>* slowest = nullptr;
        for (std::unique_ptr<Connection>& held : m_connections) {
            if (held->hasSlot && held->slow() && (slowest == nullptr || held->rate() < (*slowest)->rate())) {
                slowest = &held;
            }
        }
        if (slowest == nullptr) {
            if (!m_slowCheck->isActive()) {
                m_slowCheck->start(SlowCheckMs);
            }
            return false;
        }
        note("dropped a slow connection to read one that is ready", (*slowest)->peer);
        drop(**slowest, Deletion::Now);
    }
    c.hasSlot = true;
    ++m_reading;
    c.reading.start();
    c.limit->start(MessageLimitMs);
    c.socket->setReadBufferSize(ReadAheadBytes);
    return true;
}

void CItemSocket::promoteWaiting()
{
    m_promoteQueued = false;
    // Those with the most bytes ready first: a whole small message before a trickle.
    std::vector<std::pair<qint64, QTcpSocket*>> ready;
    for (const std::unique_ptr<Connection>& held : m_connections) {
        if ((!held->hasSlot && held->socket->bytesAvailable() > 0) || held->paused) {
            ready.emplace_back(held->paused ? qint64{-1} : held->socket->bytesAvailable(), held->socket);
        }
    }
    std::sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Each read may drop connections, so each is looked up again.
    for (const auto& [available, socket] : ready) {
        const auto found = std::find_if(
            m_connections.begin(), m_connections.end(), [socket](const auto& held) { return held->socket == socket; });
        if (found != m_connections.end()) {
            readFrom(**found);
        }
    }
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
    const auto limit = static_cast<qsizetype>(net::MaxItemMessageBytes) + 1;
    qsizetype grown = std::max(std::min(std::max({needed, had * 2, FirstReserve}), limit), needed);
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
    const qint64 available = c.socket->bytesAvailable();
    if (available <= 0) {
        return;
    }
    if (c.ignored) {
        c.socket->readAll(); // read only so that the connection closes quietly
        return;
    }
    if (!takeSlot(c)) {
        return; // its bytes wait with Qt until a slot frees
    }
    // Past the largest message nothing more is needed to know it is not one of ours.
    const qint64 wanted = std::min<qint64>(available, qint64(net::MaxItemMessageBytes) + 1 - c.bytes.size());
    if (wanted <= 0 || !reserveFor(c, wanted)) {
        c.paused = true; // until another connection lets go of its bytes
        return;
    }
    c.paused = false;
    const qsizetype before = c.bytes.size();
    c.bytes.resize(before + wanted);
    const qint64 got = std::max<qint64>(c.socket->read(c.bytes.data() + before, wanted), 0);
    c.bytes.resize(before + got);
    c.received += got;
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
        // What came with the close is all there is, and little (Qt reads no further ahead), so it
        // is read whatever the slots and the budget say.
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
    qCInfo(lcNetwork).noquote() << what << "from" << platform::plainAddress(peer)
                                << (m_unlogged > 0
                                        ? QStringLiteral("(and %1 more such notes since the last one)").arg(m_unlogged)
                                        : QString());
    m_unlogged = 0;
    m_logged.start();
}

void CItemSocket::drop(Connection& c, Deletion deletion)
{
    const auto found =
        std::find_if(m_connections.begin(), m_connections.end(), [&c](const auto& held) { return held.get() == &c; });
    if (found == m_connections.end()) {
        return;
    }
    std::unique_ptr<Connection> connection = std::move(*found);
    m_connections.erase(found);
    m_held -= connection->bytes.capacity();
    if (connection->hasSlot) {
        --m_reading;
        // A slot or memory came free: those waiting for one are read.
        if (!m_promoteQueued) {
            m_promoteQueued = true;
            QTimer::singleShot(0, this, &CItemSocket::promoteWaiting);
        }
    }
    connection->limit->stop();
    connection->limit->disconnect(this);
    connection->socket->disconnect(this);
    connection->socket->close();
    if (deletion == Deletion::Now) {
        delete connection->socket;
        return;
    }
    // By us rather than by deleteLater(), which a steady stream of connections can put off for
    // ever.
    m_closed.push_back(connection->socket);
    if (m_closed.size() == 1) {
        QTimer::singleShot(0, this, &CItemSocket::deleteClosed);
    }
}

void CItemSocket::deleteClosed()
{
    std::vector<QTcpSocket*> closed;
    closed.swap(m_closed);
    for (QTcpSocket* socket : closed) {
        delete socket;
    }
}

} // namespace quorvalen::gui
