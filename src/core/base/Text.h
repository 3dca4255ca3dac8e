#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Byte-string helpers. Texts are byte strings; the program writes UTF-8, and bytes that are not
// valid UTF-8 (files from older versions) are read as Windows-1252.
namespace quorvalen {

[[nodiscard]] bool isValidUtf8(std::string_view text);

// The code point of the UTF-8 sequence at text[pos] in out, and the sequence's length; 0 when it
// is not valid (cut short, overlong, a surrogate or beyond U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& out);
// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// The longest prefix of at most maxBytes bytes that does not split a UTF-8 sequence.
[[nodiscard]] std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

// UTF-16LE code units to UTF-8; unpaired surrogates become U+FFFD. An odd trailing byte is ignored.
[[nodiscard]] std::string utf16LeToUtf8(std::span<const std::uint8_t> bytes);

// Windows-1252 bytes to UTF-8 (undefined positions become U+FFFD).
[[nodiscard]] std::string cp1252ToUtf8(std::string_view bytes);

// A stored text as UTF-8 for showing: as it is when valid, else read as Windows-1252.
[[nodiscard]] std::string displayText(std::string_view bytes);

// Whether a text shows nothing: empty, or only spaces, tabs, line breaks and the other Unicode
// spaces (no-break, em, ideographic, zero-width...). Such a title or name looks like none at all.
[[nodiscard]] bool isBlank(std::string_view text);

// The number of characters (code points) of a UTF-8 text; an invalid byte counts as one.
[[nodiscard]] std::size_t characterCount(std::string_view text);

// Case folding for names: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters, so that
// "Ä" and "ä" compare equal. Bytes that are not valid UTF-8 are read as Windows-1252 first.
[[nodiscard]] std::string foldCase(std::string_view text);

// Three-way comparison after case folding (negative, 0, positive).
[[nodiscard]] int compareNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool equalsNoCase(std::string_view a, std::string_view b);

// The program's message texts hold one "%s" where a name or path goes; a text without one is
// returned as it is.
[[nodiscard]] std::string fillPlaceholder(std::string_view format, std::string_view value);
// A text with several "%s", filled in order in one pass, so a "%s" inside a value stays text.
// Places without a value are left as they are.
[[nodiscard]] std::string fillPlaceholders(std::string_view format, std::initializer_list<std::string_view> values);

} // namespace quorvalen
