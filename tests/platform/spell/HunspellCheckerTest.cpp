/*
 * Tests the spell checker and the search for its dictionary files. A checker gets a dictionary and
 * the path of a personal word list, usually in a fresh temporary folder; a second checker built
 * over the same list shows what a restart keeps. Tests that need the installed en_US dictionary
 * skip themselves when it is missing, while the encoding and dictionary-choice tests write small
 * dictionaries of their own. Words go in and come out as UTF-8, with non-ASCII letters written as
 * byte escapes.
 */
#include "platform/spell/HunspellChecker.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace quorvalen::platform {
namespace {

const QString SystemFolder = QStringLiteral("/usr/share/hunspell");

// Only looks the dictionary up; the skipping is done by REQUIRE_ENGLISH, because GTEST_SKIP
// returns from the function it stands in and would leave only this helper.
std::optional<DictionaryFiles> englishOrSkip()
{
    return findDictionary({SystemFolder}, QStringLiteral("en_US"));
}

// Declares a local variable named by the argument and then may return from the test, so it has to
// stand as a statement of its own in the test body, before anything that uses the files.
#define REQUIRE_ENGLISH(files)                                                                                         \
    const std::optional<DictionaryFiles> files = englishOrSkip();                                                      \
    if (!files) {                                                                                                      \
        GTEST_SKIP() << "no en_US dictionary in /usr/share/hunspell (package hunspell-en-us)";                         \
    }

QString pathOf(const test::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.file(name));
}

QString folderOf(const test::TempDir& dir)
{
    return QString::fromStdString(dir.path().string());
}

// Binary mode keeps CR, NUL and non-UTF-8 bytes as given. The temporary stream is closed at the
// end of the statement, so the bytes are in the file before a checker opens it.
void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(HunspellChecker, ChecksAndSuggestsWithTheSystemDictionary)
{
    REQUIRE_ENGLISH(files);
    const test::TempDir dir;
    HunspellChecker checker(files, pathOf(dir, "custom.dic"));
    ASSERT_TRUE(checker.available());
    // The third word is "don't" with the typographic apostrophe U+2019 (bytes E2 80 99), which
    // must be accepted just like the plain one.
    for (const char* word : {"receive", "don't", "don\xE2\x80\x99t", "naive", "Paris"}) {
        EXPECT_TRUE(checker.isCorrect(word)) << word;
    }
    // The system's English dictionary spells "cafe" without its accent.
    for (const char* word : {"recieve", "teh", "caf\xC3\xA9", "na\xC3\xAFve"}) {
        EXPECT_FALSE(checker.isCorrect(word)) << word;
    }
    const std::vector<std::string> offered = checker.suggestions("recieve");
    // Looks for the word anywhere in the list, since its rank depends on the installed dictionary.
    EXPECT_NE(std::find(offered.begin(), offered.end(), "receive"), offered.end());
    // A non-ASCII word is judged whole: its nearest spelling is offered, not a piece of it.
    const std::vector<std::string> accented = checker.suggestions("caf\xC3\xA9");
    EXPECT_NE(std::find(accented.begin(), accented.end(), "cafe"), accented.end());
}

// The first checker lives in an inner block, so it is destroyed before the second one reads the
// list. What the second knows can then only come from the file.
TEST(HunspellChecker, PersonalWordsAreKeptAcrossARestart)
{
    REQUIRE_ENGLISH(files);
    const test::TempDir dir;
    {
        HunspellChecker checker(files, pathOf(dir, "custom.dic"));
        // If the dictionary already knew this word, the later checks would prove nothing about the
        // personal list.
        ASSERT_FALSE(checker.isCorrect("Quorvalen"));
        checker.addToPersonal("Quorvalen");
        checker.addToPersonal("Zw\xC3\xB6lfg\xC3\xA4nger");
        checker.addToPersonal("caf\xC3\xA9");
        checker.ignoreAll("blorptastic");
        checker.addToPersonal("two words"); // never stored: it would be two lines' worth of trouble
        checker.addToPersonal("line\nbreak");
        EXPECT_TRUE(checker.isCorrect("Quorvalen"));
        EXPECT_TRUE(checker.isCorrect("blorptastic"));
    }
    HunspellChecker restarted(files, pathOf(dir, "custom.dic"));
    EXPECT_TRUE(restarted.isCorrect("Quorvalen"));
    EXPECT_TRUE(restarted.isCorrect("Zw\xC3\xB6lfg\xC3\xA4nger"));
    EXPECT_TRUE(restarted.isCorrect("caf\xC3\xA9"));
    EXPECT_FALSE(restarted.isCorrect("caf")) << "a non-ASCII word is stored and known whole";
    EXPECT_FALSE(restarted.isCorrect("blorptastic")) << "ignored words last for one run only";
    std::ifstream file(dir.file("custom.dic"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Compares exact bytes: three words in the order added, each ended by a newline, in UTF-8. The
    // ignored word and the two entries with a space or a line break must leave no trace.
    EXPECT_EQ(stored, "Quorvalen\nZw\xC3\xB6lfg\xC3\xA4nger\ncaf\xC3\xA9\n");
}

// The explicit length 4 carries the NUL into the file; without it the string would end at "nu".
// The good words stand first and last, so reading has to go on past each damaged line between
// them.
TEST(HunspellChecker, ADamagedPersonalListLosesOnlyItsDamagedLines)
{
    REQUIRE_ENGLISH(files);
    const test::TempDir dir;
    // Windows line ends, a Latin-1 line, a NUL, an overlong line and no final line end.
    writeFile(dir.file("custom.dic"),
              std::string("Quorvalen\r\nbl\xE4h\n\n  \n") + std::string("nu\0l", 4) + "\n" + std::string(500, 'x')
                  + "\nFrobnitz");
    HunspellChecker checker(files, pathOf(dir, "custom.dic"));
    EXPECT_TRUE(checker.isCorrect("Quorvalen"));
    EXPECT_TRUE(checker.isCorrect("Frobnitz"));
    // The file ends in "Frobnitz" without a newline, so a plain append would give
    // "FrobnitzGralmok" and lose both words at the next start.
    checker.addToPersonal("Gralmok");
    HunspellChecker restarted(files, pathOf(dir, "custom.dic"));
    EXPECT_TRUE(restarted.isCorrect("Frobnitz")) << "the new word must not join the unended last line";
    EXPECT_TRUE(restarted.isCorrect("Gralmok"));
}

// The folder does not exist, so the list can be neither read nor written; the word has to be held
// in memory.
TEST(HunspellChecker, AnUnwritableListStillKnowsTheWordForThisRun)
{
    REQUIRE_ENGLISH(files);
    HunspellChecker checker(files, QStringLiteral("/nonexistent-folder/custom.dic"));
    checker.addToPersonal("Quorvalen");
    EXPECT_TRUE(checker.isCorrect("Quorvalen"));
}

TEST(HunspellChecker, ConvertsToTheDictionarysOwnEncoding)
{
    const test::TempDir dir;
    // In ISO8859-1 the byte E9 is "é", which callers pass as the UTF-8 pair C3 A9. The checker has
    // to convert in both directions.
    writeFile(dir.file("xx_XX.aff"), "SET ISO8859-1\nTRY abcdefghijklmnopqrstuvwxyz\xE9\n");
    // The first line of a .dic file is its word count, here 2.
    writeFile(dir.file("xx_XX.dic"), "2\ncaf\xE9\nthe\n");
    const std::optional<DictionaryFiles> files = findDictionary({folderOf(dir)}, QStringLiteral("xx_XX"));
    ASSERT_TRUE(files);
    HunspellChecker checker(files, pathOf(dir, "custom.dic"));
    ASSERT_TRUE(checker.available());
    EXPECT_TRUE(checker.isCorrect("caf\xC3\xA9"));
    EXPECT_FALSE(checker.isCorrect("cafe"));
    // The bytes are two Cyrillic letters, which ISO8859-1 has no codes for, so the word cannot
    // even be looked up.
    EXPECT_TRUE(checker.isCorrect("\xD0\xB4\xD0\xB0")) << "a word the dictionary cannot write is not called wrong";
    const std::vector<std::string> offered = checker.suggestions("cafe");
    EXPECT_NE(std::find(offered.begin(), offered.end(), "caf\xC3\xA9"), offered.end());
    // A personal word must also survive a restart when the dictionary's encoding is not UTF-8.
    checker.addToPersonal("na\xC3\xAFve");
    HunspellChecker restarted(files, pathOf(dir, "custom.dic"));
    EXPECT_TRUE(restarted.isCorrect("na\xC3\xAFve"));
}

TEST(SpellDictionaries, ChoosesTheLocalesDictionaryThenItsLanguageThenEnglish)
{
    const test::TempDir dir;
    for (const char* name : {"de_DE", "en_US", "pt_BR"}) {
        writeFile(dir.file(std::string(name) + ".aff"), "SET UTF-8\n");
        writeFile(dir.file(std::string(name) + ".dic"), "0\n");
    }
    writeFile(dir.file("fr_FR.dic"), "0\n"); // no affix file: not a dictionary
    // The missing folder comes first, so the search has to pass over it and go on to the next.
    const QStringList folders{QStringLiteral("/nonexistent"), folderOf(dir)};
    struct Case
    {
        const char* locale;
        const char* chosen;
    };
    // "de_AT.UTF-8" has no de_AT files, so the language "de" leads to de_DE; "pt_BR@x" matches
    // once its modifier is dropped. "../de_DE" must not be used as a path and ends at English.
    for (const Case c : {Case{"de_DE", "de_DE"},
                         Case{"de_AT.UTF-8", "de_DE"},
                         Case{"pt_BR@x", "pt_BR"},
                         Case{"fr_FR", "en_US"},
                         Case{"C", "en_US"},
                         Case{"", "en_US"},
                         Case{"../de_DE", "en_US"}}) {
        SCOPED_TRACE(c.locale);
        const std::optional<DictionaryFiles> files = findDictionary(folders, QString::fromUtf8(c.locale));
        ASSERT_TRUE(files);
        EXPECT_EQ(files->words, pathOf(dir, c.chosen) + u".dic");
    }
    EXPECT_FALSE(findDictionary({pathOf(dir, "none")}, QStringLiteral("de_DE")));
    // A checker without a dictionary can still be built, but it has to report itself unavailable.
    EXPECT_FALSE(HunspellChecker(std::nullopt, pathOf(dir, "custom.dic")).available());
}

} // namespace
} // namespace quorvalen::platform
