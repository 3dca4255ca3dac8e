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

namespace quorvalen::gui {

// Listens for items and answers from other computers: one message per connection, read as it
// arrives without ever blocking. What peers send is not trusted: a few connections are read at a
// time (a new one pushes out the idlest), each only so long and so large, and junk is turned away.
class CItemSocket final : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxConnections = 16;
    static constexpr int SilenceLimitMs = 30'000; // without a byte
    static constexpr int TotalLimitMs = 120'000;  // however slowly the bytes come
    static constexpr int IdleBeforeMakingRoomMs = 1'000;

    // ignoring: connections are closed unread while it says so.
    explicit CItemSocket(std::function<bool()> ignoring, QObject* parent = nullptr);
    ~CItemSocket() override;

    // By default on every IPv4 and IPv6 address, as peers reach us by whichever they know; false
    // when the port cannot be had.
    bool listen(quint16 port, const QHostAddress& address = QHostAddress::Any);
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] int openConnections() const { return static_cast<int>(m_connections.size()); }

signals:
    void received(const quorvalen::net::CItemMessage& message, const QHostAddress& peer);
    // Bytes that are not a message of ours.
    void incompatible(const QHostAddress& peer);

private:
    struct Connection;

    void acceptPending();
    void readFrom(Connection& connection);
    // True when the connection is done with (and gone).
    bool decode(Connection& connection);
    void finish(Connection& connection);
    void drop(Connection& connection);
    void note(const char* what, const QHostAddress& peer);

    std::function<bool()> m_ignoring;
    QTcpServer* m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QElapsedTimer m_logged;
    int m_unlogged = 0;
    quint64 m_activity = 0; // counts bytes arriving and connections opening, to find the idlest
};

} // namespace quorvalen::gui
