#include "gui/app/ScriptServer.h"

#include <QLocalSocket>
#include <QTimer>

namespace quorvalen::gui {

namespace {

// A client that sends nothing for this long while its request is incomplete is dropped.
constexpr int SilentClientMs = 10'000;
constexpr int BusyRetryMs = 50;

} // namespace

ScriptServer::ScriptServer(Handler handler, Preparer preparer, std::function<bool()> busy, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_preparer(std::move(preparer))
    , m_busy(std::move(busy))
{
    m_readers.setMaxThreadCount(1);
}

ScriptServer::~ScriptServer()
{
    // A result posted after this is dropped with the server's events.
    m_readers.waitForDone();
}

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
    std::optional<cli::ScriptRequest> request = cli::decodeScriptPayload(payload);
    if (!request) {
        socket->abort();
        return;
    }
    m_queue.push_back({socket, std::move(*request), std::nullopt});
    startNext();
}

void ScriptServer::startNext()
{
    if (m_working || m_queue.empty()) {
        return;
    }
    m_working = true;
    std::function<cli::PreparedScript()> reading = m_preparer(m_queue.front().request);
    m_readers.start([this, reading = std::move(reading)] {
        cli::PreparedScript prepared = reading();
        QMetaObject::invokeMethod(
            this, [this, prepared = std::move(prepared)]() mutable { finishPreparing(std::move(prepared)); });
    });
}

void ScriptServer::finishPreparing(cli::PreparedScript prepared)
{
    m_queue.front().prepared = std::move(prepared);
    answerFirst();
}

void ScriptServer::answerFirst()
{
    Pending& first = m_queue.front();
    QLocalSocket* socket = first.socket;
    // A command line that went away meanwhile has its request dropped.
    if (socket != nullptr && socket->state() == QLocalSocket::ConnectedState) {
        if (m_busy && m_busy()) {
            QTimer::singleShot(BusyRetryMs, this, [this] { answerFirst(); });
            return;
        }
        const cli::ScriptAnswer result = m_handler(first.request, *first.prepared);
        if (socket->state() == QLocalSocket::ConnectedState) {
            socket->write(cli::encodeScriptAnswer(result));
            // Sent at once, so that an answer reaches the command line even when the program ends next.
            socket->flush();
            socket->disconnectFromServer();
        }
    }
    m_queue.pop_front();
    m_working = false;
    startNext();
}

} // namespace quorvalen::gui
