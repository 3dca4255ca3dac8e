#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "cli/ScriptRequest.h"

class QLocalSocket;
class QTimer;

namespace quorvalen::gui {

// Reads the command lines handed over the single-instance socket, has them carried out and sends
// back what they printed. A request is untrusted input: its size is bounded, a client that stops
// sending is dropped, and a damaged request is answered with nothing.
class ScriptServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<cli::ScriptAnswer(const cli::ScriptRequest&)>;

    // busy: while it holds, a request that has arrived waits (a command waits on a question in the
    // middle of its change, which a request must neither join nor take back).
    ScriptServer(Handler handler, std::function<bool()> busy, QObject* parent = nullptr);

    // Takes over a socket whose header announced a payload of the given size.
    void take(QLocalSocket* socket, qsizetype payloadSize);

private:
    void readPayload(QLocalSocket* socket, qsizetype payloadSize);
    void answer(QLocalSocket* socket, const cli::ScriptRequest& request);

    Handler m_handler;
    std::function<bool()> m_busy;
};

} // namespace quorvalen::gui
