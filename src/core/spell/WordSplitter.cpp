#include "core/spell/WordSplitter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/spell/Utf16Text.h"

namespace quorvalen::spell {

namespace {

enum class Kind
{
    Letter,
    Digit,
    Joiner, // an underscore: part of an identifier, which is not checked
    Apostrophe,
    Space,
    Other,
};

// Ranges of code points above ASCII that are punctuation or symbols rather than letters. Without a
// character database, everything else above ASCII counts as a letter, which is right for the
// letters and combining marks of every alphabet.
constexpr std::array<std::pair<char32_t, char32_t>, 16> NotLetters = {{
    {0x80, 0xA9},
    {0xAB, 0xB4},
    {0xB6, 0xB9},
    {0xBB, 0xBF},
    {0xD7, 0xD7},
    {0xF7, 0xF7},
    {0x2000, 0x2018}, // general punctuation (U+2019 is the typographic apostrophe)
    {0x201A, 0x206F},
    {0x20A0, 0x20CF}, // currency
    {0x2100, 0x2BFF}, // letterlike symbols, arrows, mathematics, boxes, shapes, dingbats
    {0x3000, 0x303F}, // CJK punctuation
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF20}, // full-width punctuation and digits
    {0xFF3B, 0xFF40},
    {0xFF5B, 0xFF65},
    {0x1F000, 0x1FAFF}, // pictographs and emoji
}};

// The code point at text[i] and how many units it takes.
std::pair<char32_t, std::size_t> codePointAt(std::u16string_view text, std::size_t i)
{
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        return {0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00), 2};
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return {0xFFFD, 1};
    }
    return {unit, 1};
}

Kind kindOf(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
        return Kind::Letter;
    }
    if (c >= U'0' && c <= U'9') {
        return Kind::Digit;
    }
    if (c == U'_') {
        return Kind::Joiner;
    }
    if (c == U'\'' || c == 0x2019) {
        return Kind::Apostrophe;
    }
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0xA0 || c == 0x2028
        || c == 0x2029 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) {
        return Kind::Space;
    }
    if (c < 0x80 || c == 0xFFFD || (c >= 0xFFF0 && c <= 0xFFFF)) {
        return Kind::Other;
    }
    const bool notLetter =
        std::any_of(NotLetters.begin(), NotLetters.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
    return notLetter ? Kind::Other : Kind::Letter;
}

Kind kindAt(std::u16string_view text, std::size_t i)
{
    return kindOf(codePointAt(text, i).first);
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A space-delimited piece that is an address or a path: none of its words are checked.
bool isAddress(std::u16string_view piece)
{
    // Opening brackets and quotes do not hide an address behind them.
    const std::size_t first = piece.find_first_not_of(u"([{<\"'\u201C\u2018");
    const std::u16string_view body = first == std::u16string_view::npos ? piece : piece.substr(first);
    return piece.find(u"://") != std::u16string_view::npos || piece.find(u'@') != std::u16string_view::npos
           || startsWithNoCase(body, u"www.") || startsWithNoCase(body, u"mailto:") || body.starts_with(u'/')
           || body.starts_with(u"~/");
}

std::size_t pieceStart(std::u16string_view text, std::size_t at)
{
    while (at > 0 && kindOf(text[at - 1]) != Kind::Space) {
        --at;
    }
    return at;
}

std::size_t pieceEnd(std::u16string_view text, std::size_t at)
{
    while (at < text.size() && kindOf(text[at]) != Kind::Space) {
        ++at;
    }
    return at;
}

bool isWordPart(Kind kind)
{
    return kind == Kind::Letter || kind == Kind::Digit || kind == Kind::Joiner;
}

// The run of word characters starting at `start` (a word character), with the apostrophes that
// stand between two of them; whether it may be checked.
std::pair<std::size_t, bool> scanRun(std::u16string_view text, std::size_t start)
{
    std::size_t i = start;
    bool checkable = true;
    while (i < text.size()) {
        const auto [c, units] = codePointAt(text, i);
        const Kind kind = kindOf(c);
        if (isWordPart(kind)) {
            checkable = checkable && kind == Kind::Letter;
            i += units;
        } else if (kind == Kind::Apostrophe && i + 1 < text.size() && isWordPart(kindAt(text, i + 1))) {
            i += units;
        } else {
            break;
        }
    }
    return {i, checkable && i - start <= MaxWordLength};
}

} // namespace

std::optional<WordSpan> nextWord(std::u16string_view text, std::size_t from)
{
    // Scanning starts where the piece holding `from` starts, so that a resumed search sees the
    // same words and addresses as a search from the beginning.
    std::size_t i = pieceStart(text, std::min(from, text.size()));
    while (i < text.size()) {
        const std::size_t end = pieceEnd(text, i);
        if (end > i && !isAddress(text.substr(i, end - i))) {
            while (i < end) {
                if (!isWordPart(kindAt(text, i))) {
                    i += codePointAt(text, i).second;
                    continue;
                }
                const auto [runEnd, checkable] = scanRun(text, i);
                if (checkable && i >= from) {
                    return WordSpan{i, runEnd - i};
                }
                i = runEnd;
            }
        }
        i = std::max(end, i) + 1;
    }
    return std::nullopt;
}

std::vector<WordSpan> splitWords(std::u16string_view text)
{
    std::vector<WordSpan> words;
    std::size_t from = 0;
    while (const std::optional<WordSpan> word = nextWord(text, from)) {
        words.push_back(*word);
        from = word->start + word->length;
    }
    return words;
}

} // namespace quorvalen::spell
