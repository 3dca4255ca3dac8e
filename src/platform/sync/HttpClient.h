#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace quorvalen::platform {

struct HttpRequest
{
    std::string method;
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
};

struct HttpResponse
{
    long status = 0;  // 0 when no answer came
    std::string etag; // the ETag header of the final answer
    std::string body;
    std::string error;     // why there was no answer; never with the password or the address
    bool tooLarge = false; // the answer was over MaxResponseBytes and cut off
};

// Answers larger than this are refused: a server cannot make the program take all memory.
constexpr std::size_t MaxResponseBytes = std::size_t{64} * 1024 * 1024;

// How long a request may take.
struct HttpLimits
{
    std::chrono::seconds connect{15};
    std::chrono::seconds stall{60};    // below one byte a second for this long ends a request
    std::chrono::seconds request{600}; // however it goes, a request ends after this (more for a large body)
};

// Why requests ended without an answer when the client was stopped.
inline constexpr const char* CancelledText = "the sync was stopped";
inline constexpr const char* DeadlineText = "the sync's time limit was reached";

// HTTP/1.1 requests through libcurl, so that its connection is reused: TLS verified,
// Basic or Digest login, redirects followed a few times (the login only to the same host), proxies
// from the environment, and time limits. Blocking: meant for a worker thread or the command line;
// cancel() may come from any thread and ends the request on its way at once.
// Virtual so that tests can answer as servers that are not at hand do.
class HttpClient
{
public:
    // The password is copied and the caller's copy may be wiped; this one is wiped at the end.
    HttpClient(const std::string& user, const std::string& password, HttpLimits limits = {});
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    virtual HttpResponse send(const HttpRequest& request);
    // The requests sent a few at a time over several connections; an answer for each, in order.
    virtual std::vector<HttpResponse> sendAll(const std::vector<HttpRequest>& requests);

    // Ends the requests on their way and fails every later one. From any thread.
    void cancel();
    [[nodiscard]] bool cancelled() const { return m_cancelled.load(); }
    // Requests fail from this moment on; those on their way when it comes end then.
    void setDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }
    [[nodiscard]] bool pastDeadline() const { return std::chrono::steady_clock::now() >= m_deadline; }

    // One request on its way (public for the library's callbacks).
    struct Transfer
    {
        HttpResponse* response;
        bool tooLarge = false;
        void* headers = nullptr; // the request's header list, freed when it ends
    };

private:
    void configure(void* handle, const HttpRequest& request, Transfer& transfer);
    void finish(void* handle, int code, Transfer& transfer);
    // Why no request may go now: cancelled or past the deadline; nullptr while they may.
    [[nodiscard]] const char* stopReason() const;

    void* m_multi = nullptr;   // every request goes through it, so that cancel() can wake it
    std::vector<void*> m_pool; // its handles; their connections stay open between requests
    std::string m_user;
    std::string m_password;
    unsigned long m_auth = 0; // the login methods offered to the server
    HttpLimits m_limits;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
    std::atomic<bool> m_cancelled{false};
};

} // namespace quorvalen::platform
