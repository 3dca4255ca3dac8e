/*
 * Exercises the text helpers: comparing without regard to case, checking UTF-8, making text fit
 * for display, cutting it to a byte limit and converting UTF-16. One rule runs through several of
 * them: text that is valid UTF-8 is taken as such, and other text is read as Windows-1252. Most
 * tests are tables or short lists of inputs chosen at the edges of these rules.
 */
#include "core/base/Text.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvalen {
namespace {

struct NamePair
{
    const char* what;
    std::string a;
    std::string b;
    bool equal;
};

// The rows sit where simple folding goes wrong. × and ÷ lie 32 apart like the Latin-1 letter pairs
// around them, yet are no letters. In Latin Extended-A a capital has an even code in some ranges
// (Ā) and an odd one in others (Ł), and Ÿ folds to ÿ far outside its own block.
TEST(Text, EqualsNoCaseFoldsLettersOfEveryScriptWeName)
{
    const std::vector<NamePair> cases = {
        {"ascii", "Hello World", "hELLO wORLD", true},
        {"ascii differs", "Work", "Works", false},
        {"latin-1", "ÄÖÜÉÞ", "äöüéþ", true},
        {"multiplication sign is no letter", "×", "÷", false},
        {"sharp s has no capital here", "ß", "ss", false},
        {"latin extended-a even/odd", "ĀĒĪŌŪŁŃŽ", "āēīōūłńž", true},
        {"y with diaeresis", "Ÿ", "ÿ", true},
        {"greek", "ΑΒΓΔΣΩ", "αβγδσω", true},
        {"cyrillic", "ПРИВЕТ ЁЂЏ", "привет ёђџ", true},
        {"letters of different scripts", "A", "Α", false},
        {"umlaut is not its base letter", "Ä", "A", false},
        {"windows-1252 byte against utf-8", "\xC4pfel", "äpfel", true},
        {"empty", "", "", true},
    };
    for (const NamePair& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal);
        // Equality must hold in both directions, and compareNoCase must give 0 for exactly the
        // same pairs.
        EXPECT_EQ(equalsNoCase(c.b, c.a), c.equal);
        EXPECT_EQ(compareNoCase(c.a, c.b) == 0, c.equal);
    }
}

TEST(Text, CompareNoCaseOrdersFoldedNames)
{
    // By plain bytes 'B' (0x42) would come before 'a' (0x61); folding first puts apples ahead.
    EXPECT_EQ(compareNoCase("apples", "Bananas"), -1);
    EXPECT_EQ(compareNoCase("Bananas", "apples"), 1);
    EXPECT_EQ(compareNoCase("Zebra", "zebra"), 0);
    // A name that begins a longer one sorts before it.
    EXPECT_EQ(compareNoCase("a", "ab"), -1);
}

TEST(Text, FoldCaseGivesTheSmallLetters)
{
    EXPECT_EQ(foldCase("ÄbC Ω Я"), "äbc ω я");
    EXPECT_EQ(foldCase("\xC4"), "ä"); // Windows-1252 is read first
}

TEST(Text, IsValidUtf8)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain", true},
        {"\xC3\xA4", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\x80", false},         // overlong
        {"\xE0\x80\x80", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xC3", false},             // cut short
        {"\x80", false},             // stray continuation byte
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases) {
        // PrintToString escapes the raw bytes, so a failing row can be read in the log.
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(isValidUtf8(text), valid);
    }
}

TEST(Text, DisplayTextReadsInvalidUtf8AsWindows1252)
{
    EXPECT_EQ(displayText("Grüße"), "Grüße");
    EXPECT_EQ(displayText("\x80 \x93quoted\x94 caf\xE9"), "€ “quoted” café");
    EXPECT_EQ(displayText("\x8A\x9F"), "ŠŸ");
    // 0x81 has no character in Windows-1252 and becomes U+FFFD, three bytes in UTF-8.
    EXPECT_EQ(displayText("hole \x81"), "hole \xEF\xBF\xBD");
    // One invalid byte makes the whole text Windows-1252, valid-looking pairs included.
    EXPECT_EQ(displayText("\xC3\xA4\xFF"), "Ã¤ÿ");
}

TEST(Text, TruncateUtf8KeepsTheLongestWholePrefix)
{
    const std::string text = "aä€😀b"; // sequences of 1, 2, 3, 4 and 1 bytes
    const std::vector<std::size_t> boundaries = {0, 1, 3, 6, 10, 11};
    // Every limit from 0 to one past the end is tried. The expected cut is the last boundary not
    // above the limit: 5 falls inside the three bytes of € and gives 3, while 12 gives all 11
    // bytes.
    for (std::size_t max = 0; max <= text.size() + 1; ++max) {
        SCOPED_TRACE(max);
        const std::string_view cut = truncateUtf8(text, max);
        std::size_t expected = 0;
        for (const std::size_t boundary : boundaries) {
            if (boundary <= max) {
                expected = boundary;
            }
        }
        EXPECT_EQ(cut, std::string_view(text).substr(0, expected));
    }
}

TEST(Text, TruncateUtf8CutsBytesThatAreNoSequenceWhereAsked)
{
    // Windows-1252 text: "©©©©©" are stray continuation bytes, not one long sequence.
    EXPECT_EQ(truncateUtf8("\xA9\xA9\xA9\xA9\xA9", 3), "\xA9\xA9\xA9");
    // 0xE9 would open a three-byte sequence in UTF-8, but a space follows, so it stands alone and
    // is kept.
    EXPECT_EQ(truncateUtf8("caf\xE9 au lait", 4), "caf\xE9");
    // A valid sequence after Windows-1252 bytes is still not split.
    EXPECT_EQ(truncateUtf8("\xA9\xA9\xC3\xA4", 3), "\xA9\xA9");
}

// Packs 16-bit units low byte first, as UTF-16LE has them: 0x20AC becomes AC 20.
std::vector<std::uint8_t> units(std::initializer_list<std::uint16_t> values)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t unit : values) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8U));
    }
    return bytes;
}

TEST(Text, Utf16LeToUtf8)
{
    EXPECT_EQ(utf16LeToUtf8(units({'A', 0xE4, 0x20AC})), "Aä€");
    // A surrogate pair makes one character: D83D and DE00 together are U+1F600.
    EXPECT_EQ(utf16LeToUtf8(units({0xD83D, 0xDE00})), "😀");
    EXPECT_EQ(utf16LeToUtf8(units({0xD83D, 'x'})), "\xEF\xBF\xBDx");               // lone high surrogate
    EXPECT_EQ(utf16LeToUtf8(units({0xDE00, 0xD83D})), "\xEF\xBF\xBD\xEF\xBF\xBD"); // reversed pair
    EXPECT_EQ(utf16LeToUtf8(units({'x', 0xD83D})), "x\xEF\xBF\xBD");               // high surrogate at the end
    std::vector<std::uint8_t> odd = units({'o', 'k'});
    // Half a unit at the end is dropped without a replacement character.
    odd.push_back(0x41);
    EXPECT_EQ(utf16LeToUtf8(odd), "ok");
}

} // namespace
} // namespace quorvalen
