/*
 * Converts between UTF-16 and UTF-8 one code point at a time, putting Replacement where the input
 * can't be decoded and carrying on after it.
 */
#include "core/spell/Utf16Text.h"

#include "core/base/Text.h"

namespace quorvalen::spell {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // For U+1F600 the remainder is 0xF600: its upper bits give 0xD83D and its lower ten
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            // The low surrogate was consumed with its partner; without this step it would be
            // converted again as unpaired.
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, Replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        appendUtf16(out, length == 0 ? Replacement : c);
        // A length of 0 marks an undecodable byte; stepping over it keeps the loop from stalling.
        i += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace quorvalen::spell
