#include "platform/mail/SmtpTls.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

namespace quorvalen::platform {

namespace {

// The host of a URL as libcurl will connect to it (brackets of an IPv6 address removed), or
// empty when the URL cannot be read.
std::string urlHost(const std::string& server)
{
    CURLU* url = curl_url();
    std::string host;
    char* part = nullptr;
    if (url != nullptr && curl_url_set(url, CURLUPART_URL, server.c_str(), 0) == CURLUE_OK
        && curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(url);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return host;
}

// Only literal loopback addresses count: a name other than "localhost" may resolve anywhere.
bool isLoopbackHost(const std::string& host)
{
    if (host == "localhost") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

bool smtpRequiresTls(const std::string& server, bool withLogin)
{
    return withLogin || !isLoopbackHost(urlHost(server));
}

} // namespace quorvalen::platform
