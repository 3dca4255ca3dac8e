/*
 * Sends queued messages one at a time, each over a fresh TCP connection, driven by socket signals
 * and one timer. startNext() takes the front message and connects, connected() encodes and writes
 * it, and written() closes once the buffer is empty. Each attempt ends in succeed() or fail(),
 * which drop the socket through endConnection() and have the next startNext() run from the event
 * loop. A non-null m_socket means an attempt is under way, and m_reporting holds the queue while a
 * failure is being told.
 */
#include "gui/network/SendSocket.h"

#include <QTcpSocket>
#include <QTimer>

#include "platform/NetworkIdentity.h"
#include "platform/SocketFailure.h"

namespace quorvalen::gui {

CSendSocket::CSendSocket(QObject* parent)
    : QObject(parent)
    , m_limit(new QTimer(this))
{
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        const bool connected = m_socket != nullptr && m_socket->state() == QAbstractSocket::ConnectedState;
        fail(platform::timeLimitFailure(connected ? WriteLimitMs : ConnectLimitMs));
    });
}

CSendSocket::~CSendSocket()
{
    if (m_socket != nullptr) {
        // Disconnected first, so that abort() cannot call back into an object that is being
        // destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CSendSocket::send(OutgoingMessage outgoing)
{
    m_queue.push_back(std::move(outgoing));
    if (m_socket == nullptr && !m_reporting) {
        startNext();
    }
}

void CSendSocket::startNext()
{
    // A send() made after succeed() but before its posted call has already opened a connection;
    // the posted call must not open a second.
    if (m_socket != nullptr) {
        return;
    }
    if (m_queue.empty()) {
        emit idle();
        return;
    }
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_allWritten = false;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &CSendSocket::connected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket->bytesToWrite() == 0 && !m_allWritten) {
            written();
        }
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (m_allWritten) {
            succeed();
        }
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (m_allWritten && error == QAbstractSocket::RemoteHostClosedError) {
            succeed(); // every byte went before the other side closed
        } else {
            fail(platform::socketFailure(error, m_socket->errorString()));
        }
    });
    m_limit->start(ConnectLimitMs);
    if (!m_localAddress.isNull()) {
        // The local address has to be bound before connecting, as the connection takes its source
        // address from it.
        m_socket->bind(m_localAddress);
    }
    m_socket->connectToHost(m_current.host, m_current.port);
}

void CSendSocket::connected()
{
    m_peer = m_socket->peerAddress();
    // The address this computer has towards that one is the one it can be answered on.
    if (m_current.message.senderAddress.empty()) {
        const QString local = platform::plainAddress(m_socket->localAddress());
        m_current.message.senderAddress = local.toStdString();
    }
    const std::vector<std::uint8_t> bytes = net::encodeItemMessage(m_current.message);
    m_limit->start(WriteLimitMs);
    m_socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void CSendSocket::written()
{
    m_allWritten = true;
    m_socket->disconnectFromHost();
    // disconnectFromHost() may emit disconnected at once, and succeed() then clears m_socket;
    // hence the null check before asking for the state.
    if (m_socket != nullptr && m_socket->state() == QAbstractSocket::UnconnectedState) {
        succeed();
    }
}

void CSendSocket::succeed()
{
    if (m_socket == nullptr) {
        return;
    }
    endConnection();
    emit sent(m_current, m_peer);
    QTimer::singleShot(0, this, &CSendSocket::startNext);
}

void CSendSocket::fail(net::SendFailure failure)
{
    if (m_socket == nullptr) {
        return;
    }
    endConnection();
    m_reporting = true;
    // The message and the failure are copied into the call, since m_current is reused. m_reporting
    // stays set until the receivers return, so a send() made meanwhile only queues.
    QTimer::singleShot(0, this, [this, failed = m_current, failure = std::move(failure)] {
        emit this->failed(failed, failure); // may show a message box and wait for it
        m_reporting = false;
        startNext();
    });
}

void CSendSocket::endConnection()
{
    // Timer and signals are cut before abort(), so that one attempt cannot end twice.
    // deleteLater() is needed because this often runs inside a signal of the socket itself.
    m_limit->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

} // namespace quorvalen::gui
