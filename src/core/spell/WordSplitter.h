#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Which parts of a text are words to check. Offsets and lengths count UTF-16 code units, so they
// are positions in the editor's string as they are.
namespace quorvalen::spell {

struct WordSpan
{
    std::size_t start = 0;
    std::size_t length = 0;

    bool operator==(const WordSpan&) const = default;
};

// The first word that starts at or after `from`. A word is a run of letters (any script, with
// combining marks) and digits, with apostrophes (' or U+2019) inside it; hyphens, dots and other
// punctuation separate words. Not offered for checking: words with a digit or an underscore,
// words longer than MaxWordLength, and every word of a web address, e-mail address or path (a
// space-delimited piece with "://", "@", "mailto:", a leading "www." or a leading "/" or "~/").
[[nodiscard]] std::optional<WordSpan> nextWord(std::u16string_view text, std::size_t from);

// Every word of a text, in order.
[[nodiscard]] std::vector<WordSpan> splitWords(std::u16string_view text);

inline constexpr std::size_t MaxWordLength = 100;

} // namespace quorvalen::spell
