#include "core/spell/WordSplitter.h"

#include <gtest/gtest.h>

#include "core/spell/Utf16Text.h"

namespace quorvalen::spell {
namespace {

std::vector<std::string> words(std::u16string_view text)
{
    std::vector<std::string> found;
    for (const WordSpan& span : splitWords(text)) {
        found.push_back(toUtf8(text.substr(span.start, span.length)));
    }
    return found;
}

TEST(WordSplitter, FindsTheWordsToCheck)
{
    struct Case
    {
        std::u16string text;
        std::vector<std::string> words;
    };
    const std::u16string tooLong(MaxWordLength + 1, u'a');
    const Case cases[] = {
        {u"", {}},
        {u"  \n\t ", {}},
        {u"Buy milk, eggs; bread!", {"Buy", "milk", "eggs", "bread"}},
        {u"don't it's O'Neill", {"don't", "it's", "O'Neill"}},
        {u"don\u2019t", {"don\u2019t"}},
        // Quotes around a word are not part of it.
        {u"'quoted' dogs' 'tis", {"quoted", "dogs", "tis"}},
        {u"well-known e.g. a/b", {"well", "known", "e", "g", "a", "b"}},
        // Letters of any alphabet, precomposed or with a combining mark, stay one word.
        {u"na\u00EFve caf\u00E9 Stra\u00DFe \u00C5ngstr\u00F6m",
         {"na\u00EFve", "caf\u00E9", "Stra\u00DFe", "\u00C5ngstr\u00F6m"}},
        {u"cafe\u0301 \u043F\u0440\u0438\u0432\u0435\u0442", {"cafe\u0301", "\u043F\u0440\u0438\u0432\u0435\u0442"}},
        // Punctuation and symbols above ASCII separate words.
        {u"\u201Cquoted\u201D \u00ABguillemets\u00BB one\u2014two 5\u20AC \u00BFqu\u00E9?",
         {"quoted", "guillemets", "one", "two", "qu\u00E9"}},
        {u"emoji\U0001F600here", {"emoji", "here"}},
        // Numbers and identifiers are not spelt.
        {u"2nd 1999 abc123 snake_case 3.14 ok", {"ok"}},
        // Addresses and paths are skipped whole.
        {u"see https://exampel.org/pagee now", {"see", "now"}},
        {u"mail jonh@exmaple.com or mailto:x@y.z", {"mail", "or"}},
        {u"(www.exmaple.org) and WWW.Foo.bar", {"and"}},
        {u"open /usr/shre/hunspel or ~/Documnts", {"open", "or"}},
        {tooLong + u" short", {"short"}},
        // A lone surrogate is not a letter and does not end the text.
        {u"bad\xD800word", {"bad", "word"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(words(c.text), c.words);
    }
}

TEST(WordSplitter, OffsetsAreUtf16Positions)
{
    // The emoji takes two units, so the word after it starts at 3, as the editor counts.
    const std::u16string text = u"\U0001F600 na\u00EFve";
    EXPECT_EQ(splitWords(text), (std::vector<WordSpan>{{3, 5}}));
}

TEST(WordSplitter, ResumingInsideATextSeesTheSameWords)
{
    const std::u16string text = u"one http://two.example three four";
    const std::vector<WordSpan> all = splitWords(text);
    for (std::size_t from = 0; from <= text.size(); ++from) {
        SCOPED_TRACE(from);
        const auto expected = std::find_if(all.begin(), all.end(), [&](const WordSpan& w) { return w.start >= from; });
        const std::optional<WordSpan> found = nextWord(text, from);
        if (expected == all.end()) {
            EXPECT_FALSE(found);
        } else {
            EXPECT_EQ(found, *expected);
        }
    }
}

TEST(Utf16Text, RoundTripsAndReplacesWhatIsBroken)
{
    EXPECT_EQ(toUtf8(u"caf\u00E9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf16("caf\xC3\xA9 \xF0\x9F\x98\x80"), u"caf\u00E9 \U0001F600");
    EXPECT_EQ(toUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf16("a\xFF"
                      "b\xC3"),
              u"a\uFFFDb\uFFFD");
    EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // an encoded surrogate is not UTF-8
}

} // namespace
} // namespace quorvalen::spell
