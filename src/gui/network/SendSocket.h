#pragma once

#include <deque>
#include <functional>

#include <QHostAddress>
#include <QObject>
#include <QString>

#include "core/net/ItemMessage.h"
#include "core/net/SendFailure.h"

class QTcpSocket;
class QTimer;

namespace quorvalen::gui {

// One message to one computer, on its own connection.
struct OutgoingMessage
{
    QString host; // as the user named it: an address or a name
    quint16 port = 0;
    net::CItemMessage message; // the sender's address is filled in from the connection
};

// Sends messages one after another, each on its own connection: connect, write, close. Nothing
// waits in place: the event loop runs throughout. A failure is reported from the event loop before
// the next message goes, so a message box shown for it comes before the next attempt; a receiver
// of failures that must not hold the queue up shows nothing that waits.
class CSendSocket final : public QObject
{
    Q_OBJECT

public:
    static constexpr int ConnectLimitMs = 20'000;
    static constexpr int WriteLimitMs = 30'000;

    explicit CSendSocket(QObject* parent = nullptr);
    ~CSendSocket() override;

    // Connections go out from this address rather than the one the system picks.
    void setLocalAddress(const QHostAddress& address) { m_localAddress = address; }
    void send(OutgoingMessage outgoing);
    [[nodiscard]] bool busy() const { return m_socket != nullptr || !m_queue.empty() || m_reporting; }
    // Messages not yet sent, the one under way included.
    [[nodiscard]] std::size_t pending() const { return m_queue.size() + (m_socket != nullptr ? 1 : 0); }

signals:
    // The message was written whole to peer, the address the name led to.
    void sent(const quorvalen::gui::OutgoingMessage& outgoing, const QHostAddress& peer);
    void failed(const quorvalen::gui::OutgoingMessage& outgoing, const quorvalen::net::SendFailure& failure);
    // Nothing more to send.
    void idle();

private:
    void startNext();
    void connected();
    void written();
    void succeed();
    void fail(net::SendFailure failure);
    void endConnection();

    std::deque<OutgoingMessage> m_queue;
    OutgoingMessage m_current;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_limit;
    bool m_allWritten = false;
    bool m_reporting = false; // a failure is being reported: the next message waits for it
    QHostAddress m_peer;
    QHostAddress m_localAddress;
};

} // namespace quorvalen::gui
