#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "cli/CliMain.h"
#include "cli/ScriptRequest.h"

class QLocalSocket;
class QTimer;

namespace quorvalen::gui {

// Reads the command lines handed over the single-instance socket, has them carried out and sends
// back what they printed. A request is untrusted input: its size is bounded, a client that stops
// sending is dropped, and a damaged request is answered with nothing. Requests are carried out one
// after another in the order they arrived; what one reads from its files is read on a thread of
// its own first, so that the window goes on answering meanwhile.
class ScriptServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<cli::ScriptAnswer(const cli::ScriptRequest&, const cli::PreparedScript&)>;
    // Called here; gives the reading to do away from this thread, which may refer to the request.
    using Preparer = std::function<std::function<cli::PreparedScript()>(const cli::ScriptRequest&)>;

    // busy: while it holds, a request that has arrived waits (a command waits on a question in the
    // middle of its change, which a request must neither join nor take back).
    ScriptServer(Handler handler, Preparer preparer, std::function<bool()> busy, QObject* parent = nullptr);
    // Waits for a reading under way; its request is dropped unanswered, having changed nothing.
    ~ScriptServer() override;

    // Takes over a socket whose header announced a payload of the given size.
    void take(QLocalSocket* socket, qsizetype payloadSize);

    // Requests received and not answered yet, the one being read or carried out included.
    [[nodiscard]] std::size_t waitingRequests() const { return m_queue.size(); }

private:
    struct Pending
    {
        QPointer<QLocalSocket> socket;
        cli::ScriptRequest request;
        std::optional<cli::PreparedScript> prepared;
    };

    void readPayload(QLocalSocket* socket, qsizetype payloadSize);
    void startNext();
    void finishPreparing(cli::PreparedScript prepared);
    void answerFirst();

    Handler m_handler;
    Preparer m_preparer;
    std::function<bool()> m_busy;
    std::deque<Pending> m_queue;
    bool m_working = false;
    QThreadPool m_readers;
};

} // namespace quorvalen::gui
