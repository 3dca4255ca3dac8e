#pragma once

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

// HTTP/1.1 requests through one libcurl handle, so that its connection is reused: TLS verified,
// Basic or Digest login, redirects followed a few times (the login only to the same host), proxies
// from the environment, and time limits. Blocking: meant for a worker thread or the command line.
// Virtual so that tests can answer as servers that are not at hand do.
class HttpClient
{
public:
    HttpClient(std::string user, std::string password);
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    virtual HttpResponse send(const HttpRequest& request);
    // The requests sent a few at a time over several connections; an answer for each, in order.
    virtual std::vector<HttpResponse> sendAll(const std::vector<HttpRequest>& requests);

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

    void* m_curl = nullptr;
    void* m_multi = nullptr;
    std::vector<void*> m_pool; // the handles sendAll uses
    std::string m_user;
    std::string m_password;
    unsigned long m_auth = 0; // the login methods offered to the server
};

} // namespace quorvalen::platform
