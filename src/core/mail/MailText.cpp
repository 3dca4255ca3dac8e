/*
 * Prepares text for mail with uniform line ends, a test for printable ASCII and Base64 encoding,
 * each independent of the others and without shared state.
 */
#include "core/mail/MailText.h"

#include <algorithm>

namespace quorvalen::mail {

std::string withCrlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a pair, so that CR LF gives one break and not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool isPrintableAscii(std::string_view text)
{
    // Tabs and line breaks fail, as do bytes above 0x7E whether char is signed or not. An empty
    // text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string base64(std::string_view bytes)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto at = [&](std::size_t index) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read as four groups of six: "Man" becomes "TWFu".
        const std::uint32_t n = (at(i) << 16U) | (at(i + 1) << 8U) | at(i + 2);
        out += alphabet[(n >> 18U) & 63U];
        out += alphabet[(n >> 12U) & 63U];
        out += alphabet[(n >> 6U) & 63U];
        out += alphabet[n & 63U];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits and "=" fills the group to four: "Ma" gives "TWE=", "M"
        // gives "TQ==".
        const std::uint32_t n = (at(i) << 16U) | (rest == 2 ? at(i + 1) << 8U : 0U);
        out += alphabet[(n >> 18U) & 63U];
        out += alphabet[(n >> 12U) & 63U];
        out += rest == 2 ? alphabet[(n >> 6U) & 63U] : '=';
        out += '=';
    }
    return out;
}

} // namespace quorvalen::mail
