#pragma once

#include <string>
#include <string_view>

// Texts are checked as UTF-16 so that every offset is a position in the editor's own string;
// words cross to the dictionary as UTF-8.
namespace quorvalen::spell {

[[nodiscard]] constexpr bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

[[nodiscard]] constexpr bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Unpaired surrogates become U+FFFD.
[[nodiscard]] std::string toUtf8(std::u16string_view text);
// Bytes that are not valid UTF-8 become U+FFFD, one per bad byte.
[[nodiscard]] std::u16string toUtf16(std::string_view text);

} // namespace quorvalen::spell
