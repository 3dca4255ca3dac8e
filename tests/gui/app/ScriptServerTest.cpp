// The server of handed-over command lines: a request's reading runs away from the window's thread,
// and requests are carried out one after another in the order they came.

#include "gui/app/ScriptServer.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "cli/ScriptRequest.h"

namespace quorvalen::gui::test {
namespace {

constexpr int ServerWaitMs = 20'000;

class ScriptServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString name = u"quorvalen-server-test-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(m_listener.listen(name));
        QObject::connect(&m_listener, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_listener.nextPendingConnection()) {
                // The header line first, as the single-instance socket reads it.
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    if (socket->property("taken").toBool() || !socket->canReadLine()) {
                        return;
                    }
                    socket->setProperty("taken", true);
                    const std::optional<qsizetype> size = cli::scriptPayloadSize(socket->readLine());
                    ASSERT_TRUE(size);
                    QObject::disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
                    m_server->take(socket, *size);
                });
            }
        });
    }

    // Sends a request whose first argument names it; the answer arrives on the returned socket.
    QLocalSocket* send(const std::string& word)
    {
        auto* client = new QLocalSocket(&m_listener);
        client->connectToServer(m_listener.serverName());
        EXPECT_TRUE(client->waitForConnected(ServerWaitMs));
        client->write(cli::encodeScriptRequest({{word}, {}, {}}));
        client->flush();
        return client;
    }

    static std::string answerOf(QLocalSocket* client)
    {
        cli::ScriptAnswerReader reader;
        const bool complete = QTest::qWaitFor(
            [&] { return reader.add(client->readAll()) == cli::ScriptAnswerReader::State::Complete; }, ServerWaitMs);
        EXPECT_TRUE(complete);
        return reader.answer().out;
    }

    QLocalServer m_listener;
    std::unique_ptr<ScriptServer> m_server;
};

TEST_F(ScriptServerTest, WindowTurnsWhileARequestIsReadAndLaterRequestsWaitTheirTurn)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> readings = 0;
    std::vector<std::string> carriedOut;
    m_server = std::make_unique<ScriptServer>(
        [&](const cli::ScriptRequest& request, const cli::PreparedScript&) {
            carriedOut.push_back(request.arguments.front());
            return cli::ScriptAnswer{false, 0, request.arguments.front(), {}};
        },
        [&](const cli::ScriptRequest& request) -> std::function<cli::PreparedScript()> {
            const bool slow = request.arguments.front() == "slow";
            return [&readings, released, slow] {
                ++readings;
                if (slow) {
                    // A large file, read until the test says so (bounded, so that a server reading
                    // on its own thread fails the test rather than hanging it).
                    released.wait_for(std::chrono::milliseconds(ServerWaitMs));
                }
                return cli::PreparedScript{};
            };
        },
        nullptr);

    QLocalSocket* slow = send("slow");
    QLocalSocket* quick = send("quick");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->waitingRequests() == 2 && readings == 1; }, ServerWaitMs));

    // The event loop goes on turning while the first request is read; nothing is carried out yet,
    // and the second request is not read before the first is done.
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns >= 20; }, ServerWaitMs));
    EXPECT_TRUE(carriedOut.empty());
    EXPECT_EQ(readings, 1);

    release.set_value();
    EXPECT_EQ(answerOf(slow), "slow");
    EXPECT_EQ(answerOf(quick), "quick");
    EXPECT_EQ(carriedOut, (std::vector<std::string>{"slow", "quick"}));
    EXPECT_EQ(m_server->waitingRequests(), 0U);
}

TEST_F(ScriptServerTest, EndingWhileARequestIsReadDropsItUnanswered)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> reading = false;
    bool carriedOut = false;
    m_server = std::make_unique<ScriptServer>(
        [&](const cli::ScriptRequest&, const cli::PreparedScript&) {
            carriedOut = true;
            return cli::ScriptAnswer{};
        },
        [&](const cli::ScriptRequest&) -> std::function<cli::PreparedScript()> {
            return [&reading, released] {
                reading = true;
                released.wait_for(std::chrono::milliseconds(ServerWaitMs));
                return cli::PreparedScript{};
            };
        },
        nullptr);
    QLocalSocket* client = send("import");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.load(); }, ServerWaitMs));

    // The reading ends while the server goes: its result must not reach a server that is gone.
    std::thread finisher([&] { release.set_value(); });
    m_server.reset();
    finisher.join();
    QCoreApplication::processEvents(); // a stray posted result, if one were left, would arrive here
    EXPECT_FALSE(carriedOut);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == QLocalSocket::UnconnectedState; }, ServerWaitMs));
    EXPECT_EQ(client->readAll(), QByteArray());
}

} // namespace
} // namespace quorvalen::gui::test
