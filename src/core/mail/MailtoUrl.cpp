/*
 * Builds a mailto link in one string: recipient, subject and body go through the same
 * percent-encoder, so the "?", "&" and "=" written here are the only ones in the link.
 */
#include "core/mail/MailtoUrl.h"

#include <string_view>

#include "core/mail/MailText.h"

namespace quorvalen::mail {

namespace {

bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

void appendEncoded(std::string& out, std::string_view text, std::string_view alsoKept = {})
{
    static constexpr std::string_view hex = "0123456789ABCDEF";
    for (const char c : text) {
        if (unreserved(c) || alsoKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            // Without the unsigned cast a byte above 0x7F could be negative and index outside the
            // table; 0xC3 gives 12 and 3, hence "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4U];
            out += hex[byte & 0x0FU];
        }
    }
}

} // namespace

std::string mailtoUrl(const MailMessage& message)
{
    std::string url = "mailto:";
    // "@" may stand as it is in the address part; everything else that could end it is encoded.
    appendEncoded(url, message.recipient, "@");
    url += "?subject=";
    appendEncoded(url, message.subject);
    url += "&body=";
    // Breaks are normalised before encoding, so a lone LF arrives as "%0D%0A".
    appendEncoded(url, withCrlf(message.body));
    return url;
}

} // namespace quorvalen::mail
