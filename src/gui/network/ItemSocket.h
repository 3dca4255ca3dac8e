#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

#include "core/net/ItemMessage.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace quorvalen::gui {

// Listens for items and answers from other computers: one message per connection, read as it
// arrives without ever blocking. What peers send is not trusted. Connections are taken from the
// system at once, so that a good peer never waits behind a crowd; those that have sent nothing yet
// cost little and the longest silent goes when there are too many. A few connections are read at
// a time, each only so long and so large, all together within one memory budget; a connection
// whose bytes come too slowly gives its slot up to one that is ready, and junk is turned away.
class CItemSocket final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxConnections = 16;         // read at once
    static constexpr int MaxWaitingConnections = 512; // open without a byte yet, or waiting for a slot
    static constexpr int SilenceLimitMs = 30'000;     // before the first byte
    static constexpr int MessageLimitMs = 10'000;     // from the first byte read to the last
    // A connection read for longer than this that still brings fewer bytes a second than below
    // gives its slot up to one that waits with bytes.
    static constexpr int SlowAfterMs = 1'000;
    static constexpr double SlowBytesPerSecond = 64.0 * 1024;
    // A connection is not pushed out by newer ones before it had this long to send its first bytes.
    static constexpr int GraceMs = 200;
    // What all connections together may hold of messages still arriving.
    static constexpr qsizetype MemoryBudget = qsizetype{64} << 20;

    // ignoring: connections are closed unread while it says so.
    explicit CItemSocket(std::function<bool()> ignoring, QObject* parent = nullptr);
    ~CItemSocket() override;

    // By default on every IPv4 and IPv6 address, as peers reach us by whichever they know; false
    // when the port cannot be had.
    bool listen(quint16 port, const QHostAddress& address = QHostAddress::Any);
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] int openConnections() const { return static_cast<int>(m_connections.size()); }
    [[nodiscard]] int readConnections() const { return m_reading; }
    // The bytes held for messages still arriving, as allocated.
    [[nodiscard]] qsizetype heldBytes() const { return m_held; }

signals:
    void received(const quorvalen::net::CItemMessage& message, const QHostAddress& peer);
    // Bytes that are not a message of ours.
    void incompatible(const QHostAddress& peer);

private:
    struct Connection;

    void acceptPending();
    // False when no connection can give way yet: accepting waits.
    bool makeRoomForOneMore();
    // True when the connection has a slot to be read in, now or already.
    bool takeSlot(Connection& connection);
    void promoteWaiting();
    void readFrom(Connection& connection);
    [[nodiscard]] bool reserveFor(Connection& connection, qsizetype more);
    // True when the connection is done with (and gone).
    bool decode(Connection& connection);
    void finish(Connection& connection);
    enum class Deletion
    {
        Later, // from the event loop: this may run inside one of the socket's own signals
        Now,   // for a socket whose signals are not on the way
    };
    void drop(Connection& connection, Deletion deletion = Deletion::Later);
    void note(const char* what, const QHostAddress& peer);
    void deleteClosed();

    std::function<bool()> m_ignoring;
    QTcpServer* m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QElapsedTimer m_logged;
    int m_unlogged = 0;
    qsizetype m_held = 0;
    int m_reading = 0;
    bool m_acceptQueued = false;
    bool m_promoteQueued = false;
    std::vector<QTcpSocket*> m_closed; // to be deleted once back in the event loop
    QTimer* m_slowCheck;               // looks again for a slow connection while some wait with bytes
};

} // namespace quorvalen::gui
