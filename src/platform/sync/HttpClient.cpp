#include "platform/sync/HttpClient.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

namespace quorvalen::platform {

namespace {

constexpr long ConnectTimeoutSeconds = 15;
constexpr long StallSeconds = 60; // below one byte a second for this long ends a transfer
constexpr long MaxRedirects = 5;

struct Transfer
{
    HttpResponse* response;
    bool tooLarge = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->response->body.size() + bytes > MaxResponseBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->response->body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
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
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "etag") {
        std::string value = line.substr(colon + 1);
        const auto space = [](unsigned char c) {
            return std::isspace(c) != 0;
        };
        value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), space));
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

HttpClient::HttpClient(std::string user, std::string password)
    : m_curl(curl_easy_init())
    , m_user(std::move(user))
    , m_password(std::move(password))
{}

HttpClient::~HttpClient()
{
    if (m_curl != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    }
}

HttpResponse HttpClient::send(const HttpRequest& request)
{
    HttpResponse response;
    auto* curl = static_cast<CURL*>(m_curl);
    if (curl == nullptr) {
        response.error = "the network library could not start";
        return response;
    }
    if (m_auth == 0) {
        m_auth = safeForEarlyLogin(request.url) ? CURLAUTH_BASIC : CURLAUTH_BASIC | CURLAUTH_DIGEST;
    }
    // Connections stay open across the reset.
    curl_easy_reset(curl);
    Transfer transfer{&response};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    headers = curl_slist_append(headers, "Expect:"); // no extra round trip before a body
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
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, m_auth);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    if (!request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (result != CURLE_OK) {
        response.status = 0;
        response.body.clear();
        response.error = transfer.tooLarge ? "the server's answer is too large" : curl_easy_strerror(result);
        return response;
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
    return response;
}

} // namespace quorvalen::platform
