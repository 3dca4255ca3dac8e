#include "gui/app/ScriptServer.h"

#include <QLocalSocket>
#include <QTimer>

namespace quorvalen::gui {

namespace {

// A client that sends nothing for this long while its request is incomplete is dropped.
constexpr int SilentClientMs = 10'000;
constexpr int BusyRetryMs = 50;

} // namespace

ScriptServer::ScriptServer(Handler handler, std::function<bool()> busy, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_busy(std::move(busy))
{}

void ScriptServer::take(QLocalSocket* socket, qsizetype payloadSize)
{
    socket->setParent(this);
    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, socket, [socket] { socket->abort(); });
    silence->start(SilentClientMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, payloadSize, silence] {
        silence->start(SilentClientMs);
        readPayload(socket, payloadSize);
    });
    readPayload(socket, payloadSize);
}

void ScriptServer::readPayload(QLocalSocket* socket, qsizetype payloadSize)
{
    if (socket->bytesAvailable() < payloadSize) {
        return;
    }
    if (socket->bytesAvailable() > payloadSize) {
        socket->abort(); // more than announced: not a request of ours
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    delete socket->findChild<QTimer*>();
    const QByteArray payload = socket->read(payloadSize);
    const std::optional<cli::ScriptRequest> request = cli::decodeScriptPayload(payload);
    if (!request) {
        socket->abort();
        return;
    }
    answer(socket, *request);
}

void ScriptServer::answer(QLocalSocket* socket, const cli::ScriptRequest& request)
{
    if (socket->state() != QLocalSocket::ConnectedState) {
        return; // the command line went away meanwhile
    }
    if (m_busy && m_busy()) {
        QTimer::singleShot(BusyRetryMs, socket, [this, socket, request] { answer(socket, request); });
        return;
    }
    const cli::ScriptAnswer result = m_handler(request);
    if (socket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    socket->write(cli::encodeScriptAnswer(result));
    // Sent at once, so that an answer reaches the command line even when the program ends next.
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace quorvalen::gui
