/*
 * Converts byte strings between UTF-8, UTF-16LE and Windows-1252, and builds case folding,
 * comparison, blank tests, counting and placeholder filling on top. Sequences are read by
 * decodeUtf8 and written by appendUtf8, so the rules for a valid sequence stand in one place.
 * foldCase passes its text through displayText first and then decodes without checking for
 * failure; both comparisons rest on it. isBlank and characterCount decode the bytes as given, so
 * they deal with a length of 0 themselves. Nothing is kept between calls.
 */
#include "core/base/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quorvalen {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The length a UTF-8 lead byte announces; 1 for ASCII and for bytes that cannot lead.
std::size_t sequenceLength(unsigned char lead)
{
    // The count of leading one bits gives the length: 0xE2 masked with 0xF0 is 0xE0, so 3. A
    // continuation byte such as 0xA9 matches no pattern and gives 1.
    if ((lead & 0xE0U) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8U) == 0xF0 ? 4 : 1;
}

// Code points of Windows-1252 bytes 0x80..0x9F; 0 where the code page leaves a hole.
constexpr std::array<char16_t, 32> Cp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t cp1252ToCodePoint(unsigned char byte)
{
    // Outside this range the code page agrees with Latin-1, where byte and code point are equal:
    // 0xE9 is U+00E9.
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t mapped = Cp1252High[byte - 0x80U];
        return mapped == 0 ? Replacement : mapped;
    }
    return byte;
}

// A result takes as many UTF-8 bytes as c did. writeFolded in SearchFold.cpp needs this, since it
// writes into a buffer no longer than the input.
char32_t foldCodePoint(char32_t c)
{
    // U+00D7 is the multiplication sign and U+03A2 is unassigned; both lie among capitals but have
    // no small form 0x20 further on.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        || (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    // Latin Extended-A pairs capitals and small letters as even/odd, except around U+0138..U+0148
    // and U+0179..U+017E where the capital is the odd one.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // Sets the odd bit: U+0100 becomes U+0101, while U+0101 stays as it is.
        return c | 1U;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c & 1U) != 0 ? c + 1 : c;
    }
    // The small form of this capital lies in Latin-1, so neither pairing rule above can reach it.
    if (c == 0x178) {
        return 0xFF;
    }
    return c;
}

} // namespace

// pos must be less than text.size(), as the lead byte is read unchecked. On a return of 0, out
// keeps its old value.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& out)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this length. It exposes overlong forms: C0 AF yields 0x2F,
    // below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0) {
        length = 2, value = lead & 0x1FU, minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0) {
        length = 3, value = lead & 0x0FU, minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0) {
        length = 4, value = lead & 0x07U, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to text[pos + length - 1].
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0U) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6U) | (next & 0x3FU);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return length;
}

// Does not check c: a surrogate would be written as bytes that decodeUtf8 refuses, so callers
// replace those first. U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0U | (c >> 6U));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0U | (c >> 12U));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (c >> 18U));
        out += static_cast<char>(0x80U | ((c >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    }
}

bool isValidUtf8(std::string_view text)
{
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Most text is ASCII: eight bytes at a time while no byte has its high bit set.
        std::uint64_t block = 0;
        if (text.size() - pos >= sizeof block) {
            std::memcpy(&block, text.data() + pos, sizeof block);
            if ((block & 0x8080808080808080U) == 0) {
                // Skipping eight ASCII bytes cannot land inside a sequence, since each of them is
                // a whole character.
                pos += sizeof block;
                continue;
            }
        }
        const std::size_t length = decodeUtf8(text, pos, c);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // When the cut falls inside a sequence, cut before its lead byte instead. Continuation bytes
    // with no lead byte within reach belong to no sequence (Windows-1252 text) and are cut anywhere.
    for (std::size_t back = 0; back < 4 && back <= maxBytes; ++back) {
        // Starts at the first byte left out, which exists because the text is longer than
        // maxBytes. For 61 C3 A9 cut to 2 bytes, A9 is a continuation byte; one step back, C3
        // announces 2 bytes but only 1 fits, so the cut moves to 1.
        const auto byte = static_cast<unsigned char>(text[maxBytes - back]);
        if ((byte & 0xC0U) != 0x80) {
            return text.substr(0, back > 0 && sequenceLength(byte) > back ? maxBytes - back : maxBytes);
        }
    }
    return text.substr(0, maxBytes);
}

std::string utf16LeToUtf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8U));
    };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unitAt(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            // The extra step of i skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10U) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Pairs were taken above, so a surrogate here stands alone. Only this unit is used up;
            // the next is read on its own.
            c = Replacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string displayText(std::string_view bytes)
{
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

std::string foldCase(std::string_view text)
{
    // Valid input keeps decodeUtf8 from returning 0, which would leave pos in place and the loop
    // endless.
    const std::string utf8 = displayText(text);
    std::string out;
    out.reserve(utf8.size());
    char32_t c = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        pos += decodeUtf8(utf8, pos, c);
        appendUtf8(out, foldCodePoint(c));
    }
    return out;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    // Compares folded bytes, which orders by code point and not by dictionary: "z" (7A) comes
    // before "ä" (C3 A4).
    const int result = foldCase(a).compare(foldCase(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Identical bytes need no folding. Different sizes prove nothing, as a lone E9 and the UTF-8
    // pair C3 A9 both fold to "é".
    if (a.size() == b.size() && a == b) {
        return true;
    }
    return foldCase(a) == foldCase(b);
}

std::string fillPlaceholder(std::string_view format, std::string_view value)
{
    return fillPlaceholders(format, {value});
}

std::string fillPlaceholders(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string text;
    const std::string_view* next = values.begin();
    std::size_t from = 0;
    for (std::size_t at = format.find("%s"); at != std::string_view::npos && next != values.end();
         at = format.find("%s", from)) {
        text += format.substr(from, at - from);
        text += *next++;
        // Moves on in format, not in text, so inserted values are not searched. "%s of %s" with
        // the single value "a" gives "a of %s".
        from = at + 2;
    }
    // from is at most format.size(), even when a placeholder ends the format, so substr does not
    // throw.
    text += format.substr(from);
    return text;
}

namespace {

bool isSpace(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U'\u0085':
    case U'\u00A0':
    case U'\u1680':
    case U'\u180E':
    case U'\u2028':
    case U'\u2029':
    case U'\u202F':
    case U'\u205F':
    case U'\u2060':
    case U'\u3000':
    case U'\uFEFF':
        return true;
    default:
        return c >= U'\u2000' && c <= U'\u200B'; // en quad to zero-width space
    }
}

} // namespace

bool isBlank(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, pos, c);
        if (length == 0) {
            return false; // a byte of an older file's text shows as a character
        }
        if (!isSpace(c)) {
            // One visible character settles the answer; an empty text never enters the loop and is
            // blank.
            return false;
        }
        pos += length;
    }
    return true;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        char32_t c = 0;
        // An invalid byte gives length 0; raising it to 1 keeps the loop moving.
        pos += std::max<std::size_t>(decodeUtf8(text, pos, c), 1);
    }
    return count;
}

} // namespace quorvalen
