#include "platform/sync/HttpClient.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

#include "platform/sync/Secrets.h"

namespace quorvalen::platform {

namespace {

constexpr long MaxRedirects = 5;
constexpr std::size_t UploadBytesPerSecond = 16 * 1024; // the slowest upload the time limit allows for
// The longest a wait for the network lasts before the deadline and cancel() are looked at again.
constexpr std::chrono::milliseconds PollSlice{1000};
// Requests sent at once by sendAll: enough to hide the round trips to a distant server, few enough
// not to crowd it (browsers open six connections to a host).
constexpr std::size_t ParallelRequests = 4;

// Returning a count other than the one given makes libcurl fail the transfer with a write error;
// tooLarge then lets finish name the real reason. The size is tested before appending, so a body
// of exactly 64 MiB (67,108,864 bytes) is accepted and one byte more is not.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->response->body.size() + bytes > MaxResponseBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->response->body.append(data, bytes);
    return bytes;
}

// libcurl calls this once per header line, which has no terminating null and still carries its CR
// LF. The value of an ETag keeps its quotes, as they belong to the tag.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    // One transfer can bring several answers, each opened by a status line. Without the clearing,
    // the page of a 401 would stand in front of the final body.
    if (line.starts_with("HTTP/")) {
        transfer->response->etag.clear(); // a new answer after a redirect or a login challenge
        transfer->response->body.clear();
        return bytes;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return bytes;
    }
    std::string name = line.substr(0, colon);
    // Header names ignore case. The unsigned char parameter matters, as std::tolower is undefined
    // for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "etag") {
        std::string value = line.substr(colon + 1);
        const auto space = [](unsigned char c) {
            return std::isspace(c) != 0;
        };
        value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), space));
        // base() gives the position just after the last character that is not a space, so the CR
        // LF goes; a value of spaces alone ends up empty.
        value.erase(std::find_if_not(value.rbegin(), value.rend(), space).base(), value.end());
        transfer->response->etag = value;
    }
    return bytes;
}

// Sending the login before the server asks for it saves a round trip per request, but only where
// nobody can read it on the way: over TLS or to this computer.
bool safeForEarlyLogin(const std::string& url)
{
    if (url.starts_with("https://")) {
        return true;
    }
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (url.starts_with(local)) {
            const char next = url.size() > std::string(local).size() ? url[std::string(local).size()] : '/';
            return next == ':' || next == '/';
        }
    }
    return false;
}

} // namespace

HttpClient::HttpClient(const std::string& user, const std::string& password, HttpLimits limits)
    : m_multi(curl_multi_init())
    , m_user(user)
    , m_password(password)
    , m_limits(limits)
{
    if (!m_password.empty()) {
        guardSecrets();
    }
}

HttpClient::~HttpClient()
{
    for (void* handle : m_pool) {
        curl_easy_cleanup(static_cast<CURL*>(handle));
    }
    if (m_multi != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    }
    wipe(m_password);
}

void HttpClient::cancel()
{
    m_cancelled.store(true);
    if (m_multi != nullptr) {
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
}

const char* HttpClient::stopReason() const
{
    if (m_cancelled.load()) {
        return CancelledText;
    }
    return std::chrono::steady_clock::now() >= m_deadline ? DeadlineText : nullptr;
}

void HttpClient::configure(void* handle, const HttpRequest& request, Transfer& transfer)
{
    auto* curl = static_cast<CURL*>(handle);
    if (m_auth == 0) {
        m_auth = safeForEarlyLogin(request.url) ? CURLAUTH_BASIC : CURLAUTH_BASIC | CURLAUTH_DIGEST;
    }
    // Connections stay open across the reset.
    curl_easy_reset(curl);
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    headers = curl_slist_append(headers, "Expect:"); // no extra round trip before a body
    transfer.headers = headers;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L); // the login never follows to another host
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_limits.connect.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_limits.stall.count()));
    // A server that drips its answer slower than anyone waits for, but never stalls, ends here. A
    // large upload (a first sync of a big group) gets a second for every 16 KiB on top.
    const auto limit = m_limits.request.count() + static_cast<long long>(request.body.size() / UploadBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limit));
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, m_auth);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PRIVATE, &transfer);
    if (!request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
}

void HttpClient::finish(void* handle, int code, Transfer& transfer)
{
    auto* curl = static_cast<CURL*>(handle);
    HttpResponse& response = *transfer.response;
    curl_slist_free_all(static_cast<curl_slist*>(transfer.headers));
    transfer.headers = nullptr;
    const auto result = static_cast<CURLcode>(code);
    if (result != CURLE_OK) {
        response.status = 0;
        response.body.clear();
        response.error = transfer.tooLarge ? "the server's answer is too large" : curl_easy_strerror(result);
        response.tooLarge = transfer.tooLarge;
        return;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    long offered = 0;
    curl_easy_getinfo(curl, CURLINFO_HTTPAUTH_AVAIL, &offered);
    // Once the server said how it wants the login, only that is used, so later requests need no challenge.
    const auto offeredBits = static_cast<unsigned long>(offered);
    if ((offeredBits & CURLAUTH_DIGEST) != 0) {
        m_auth = CURLAUTH_DIGEST;
    } else if ((offeredBits & CURLAUTH_BASIC) != 0) {
        m_auth = CURLAUTH_BASIC;
    }
}

HttpResponse HttpClient::send(const HttpRequest& request)
{
    return sendAll({request}).front();
}

std::vector<HttpResponse> HttpClient::sendAll(const std::vector<HttpRequest>& requests)
{
    std::vector<HttpResponse> responses(requests.size());
    while (m_pool.size() < ParallelRequests && m_multi != nullptr) {
        CURL* handle = curl_easy_init();
        if (handle == nullptr) {
            break;
        }
        m_pool.push_back(handle);
    }
    if (m_pool.empty()) {
        for (HttpResponse& response : responses) {
            response.error = "the network library could not start";
        }
        return responses;
    }
    auto* multi = static_cast<CURLM*>(m_multi);
    std::vector<Transfer> transfers;
    transfers.reserve(requests.size()); // never moved: curl holds pointers into it
    std::vector<void*> idle(m_pool.rbegin(), m_pool.rend());
    std::size_t next = 0;
    std::size_t done = 0;
    const auto start = [&]() {
        while (!idle.empty() && next < requests.size()) {
            void* handle = idle.back();
            idle.pop_back();
            transfers.push_back(Transfer{&responses[next]});
            configure(handle, requests[next], transfers.back());
            curl_multi_add_handle(multi, static_cast<CURL*>(handle));
            ++next;
        }
    };
    const char* stopped = stopReason();
    if (stopped == nullptr) {
        start();
    }
    while (done < requests.size() && stopped == nullptr) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            stopped = "the network library failed";
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* handle = message->easy_handle;
            const CURLcode result = message->data.result;
            char* own = nullptr;
            curl_easy_getinfo(handle, CURLINFO_PRIVATE, &own);
            auto* transfer = reinterpret_cast<Transfer*>(own); // NOLINT: what configure stored
            curl_multi_remove_handle(multi, handle);
            finish(handle, result, *transfer);
            idle.push_back(handle);
            ++done;
        }
        start();
        stopped = stopReason();
        if (done < requests.size() && stopped == nullptr) {
            const auto untilDeadline =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
            const auto wait = std::clamp(untilDeadline, std::chrono::milliseconds(1), PollSlice);
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
            stopped = stopReason();
        }
    }
    // Stopped: the requests still in the air and those not sent end without an answer.
    for (Transfer& transfer : transfers) {
        if (transfer.headers != nullptr) {
            curl_slist_free_all(static_cast<curl_slist*>(transfer.headers));
            transfer.headers = nullptr;
            transfer.response->status = 0;
            transfer.response->body.clear();
            transfer.response->error = stopped;
        }
    }
    for (void* handle : m_pool) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(handle));
    }
    for (std::size_t i = next; i < requests.size(); ++i) {
        responses[i].error = stopped;
    }
    return responses;
}

} // namespace quorvalen::platform
