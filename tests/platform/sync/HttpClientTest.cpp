/*
 * Runs the client against a loopback socket that accepts connections and never replies, so a
 * request can end only by cancel, deadline or time limit. Each case gets a client of its own,
 * sends two requests at once and expects both to fail with that case's text. A second test checks
 * that a client holding a password leaves the process marked as not dumpable.
 */
#include "platform/sync/HttpClient.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvalen::platform {
namespace {

using namespace std::chrono_literals;

// A port on loopback that takes connections (the kernel's backlog) and never answers.
class SilentServer
{
public:
    // Port 0 lets the kernel pick a free port, which getsockname reads back. If a step fails the
    // URL stays empty, and the test stops on that before it sends anything.
    SilentServer()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(m_socket, 16) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            m_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
        }
    }
    ~SilentServer() { ::close(m_socket); }
    // A copy would close the same descriptor a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] const std::string& url() const { return m_url; }

private:
    int m_socket;
    std::string m_url;
};

TEST(HttpClientTest, ARequestThatGetsNoAnswerEndsOnCancelDeadlineOrItsOwnLimit)
{
    const SilentServer server;
    ASSERT_FALSE(server.url().empty());
    enum class Ending
    {
        Cancel,
        Deadline,
        RequestLimit,
    };
    struct Case
    {
        const char* what;
        Ending ending;
        const char* error;
    };
    const Case cases[] = {
        {"cancel() from another thread", Ending::Cancel, CancelledText},
        {"the deadline", Ending::Deadline, DeadlineText},
        {"the request's own limit", Ending::RequestLimit, "Timeout was reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpLimits limits;
        if (c.ending == Ending::RequestLimit) {
            limits.request = 1s;
        }
        // Cancelling and a passed deadline stay in force for a client, so one client could not
        // serve several cases.
        HttpClient http("anna", "secret", limits);
        if (c.ending == Ending::Deadline) {
            http.setDeadline(std::chrono::steady_clock::now() + 300ms);
        }
        std::thread canceller;
        if (c.ending == Ending::Cancel) {
            canceller = std::thread([&http] {
                std::this_thread::sleep_for(300ms); // the request is on its way by then, or cancelled before it goes
                http.cancel();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        const std::vector<HttpResponse> answers =
            http.sendAll({{"PROPFIND", server.url(), {}, ""}, {"GET", server.url(), {}, ""}});
        const auto took = std::chrono::steady_clock::now() - start;
        // Joined before the assertion below, which returns from the test on failure: destroying a
        // thread that is still joinable ends the process. The thread also holds a reference to
        // http.
        if (canceller.joinable()) {
            canceller.join();
        }
        ASSERT_EQ(answers.size(), 2U);
        for (const HttpResponse& answer : answers) {
            EXPECT_EQ(answer.status, 0);
            EXPECT_EQ(answer.error, c.error);
        }
        EXPECT_LT(took, 20s); // far below the 60 s stall limit
        // Whatever comes later fails at once once cancelled or late.
        if (c.ending != Ending::RequestLimit) {
            EXPECT_EQ(http.send({"GET", server.url(), {}, ""}).error, c.error);
        }
    }
}

TEST(HttpClientTest, AClientWithAPasswordKeepsTheProcessFromBeingDumped)
{
    const HttpClient http("anna", "secret");
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0L, 0L, 0L, 0L), 0);
}

} // namespace
} // namespace quorvalen::platform
