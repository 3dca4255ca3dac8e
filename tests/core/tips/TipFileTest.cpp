/*
 * Checks how tips are read from a text file one at a time and how the place in it carries over
 * from one opening to the next. Tests write a file into a temporary directory, open it, mostly
 * through showing(), and compare the tips in order. The fixture holds the settings, so consecutive
 * openings within a test share the stored position and time stamp, while each test starts with
 * fresh ones. The time text is checked separately, under fixed time zones.
 */
#include "core/tips/TipFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/LocalTime.h"
#include "support/TempDir.h"

namespace quorvalen::tips {
namespace {

class TipFileTest : public ::testing::Test
{
protected:
    void writeTips(const std::string& text)
    {
        test::writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The tips one opening of the file shows: the first one and the given number of Next Tip.
    std::vector<std::string> showing(int nextCount)
    {
        TipFile file(path, settings);
        std::vector<std::string> shown{file.tip()};
        for (int i = 0; i < nextCount; ++i) {
            file.next();
            shown.push_back(file.tip());
        }
        return shown;
    }

    // Declaration order matters: path is built from dir and settings is bound to backend, so each
    // must come after what it uses.
    test::TempDir dir;
    std::string path = dir.file("tips.txt");
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
};

using Tips = std::vector<std::string>;

TEST_F(TipFileTest, ShowsTipLinesOnlyAndGoesRoundAfterTheLast)
{
    const std::string x999(999, 'x');
    const struct
    {
        const char* name;
        std::string text;
        // Runs one past the last tip, to show the return to the first. A piece holds at most 999
        // bytes, so 2500 x's give 999 + 999 + 502. After 998 x's a two-byte letter would be split
        // at byte 999, so that piece stops at 998.
        Tips shown;
    } cases[] = {
        {"skipped lines", "; a comment\nFirst\n  indented\n\ttabbed\n\n;\nSecond\n", {"First", "Second", "First"}},
        {"no final line feed", "A\nB", {"A", "B", "A"}},
        {"written on Windows", "A\r\n\r\nB\r\n", {"A", "B", "A"}},
        {"long line in pieces", std::string(2500, 'x') + "\n", {x999, x999, std::string(502, 'x'), x999}},
        {"a piece that starts with a space is skipped", x999 + " rest\nNext\n", {x999, "Next", x999}},
        {"no piece ends inside a character",
         std::string(998, 'x') + "\xC3\xA9!\n",
         {std::string(998, 'x'), "\xC3\xA9!", std::string(998, 'x')}},
        {"one tip", "; only\nSolo\n", {"Solo", "Solo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeTips(c.text);
        // The cases share one settings object; without this reset a case could start at the place
        // the previous one left.
        settings.set<settings::Setting::TipFilePos>(0);
        EXPECT_EQ(showing(static_cast<int>(c.shown.size()) - 1), c.shown);
    }
}

TEST_F(TipFileTest, AFileWithoutTipsEndsTheSearch)
{
    for (const std::string text : {"", "; comment\n  indented\n\n", "\n\n\n"}) {
        writeTips(text);
        TipFile file(path, settings);
        EXPECT_TRUE(file.isOpen());
        EXPECT_EQ(file.state(), TipState::NoTips) << text;
        EXPECT_EQ(file.tip(), "");
        // With no tip to find, next() must still return instead of going round for ever.
        file.next();
        EXPECT_EQ(file.state(), TipState::NoTips) << text;
    }
}

TEST_F(TipFileTest, EachOpeningContinuesAfterTheLastTipShown)
{
    // The lines end at bytes 7, 9, 11, 13 and 15, so the place after C is 13. D is then followed
    // by A, and the next opening goes on with B.
    writeTips("; tips\nA\nB\nC\nD\n");
    EXPECT_EQ(showing(0), Tips{"A"});
    EXPECT_EQ(showing(1), (Tips{"B", "C"}));
    EXPECT_EQ(settings.get<settings::Setting::TipFilePos>(), 13); // after "C\n"
    EXPECT_EQ(showing(1), (Tips{"D", "A"}));
    EXPECT_EQ(showing(0), Tips{"B"});
}

TEST_F(TipFileTest, AChangedFileStartsFromItsFirstTip)
{
    writeTips("A\nB\nC\n");
    EXPECT_EQ(showing(1), (Tips{"A", "B"}));
    const std::string stamp = settings.get<settings::Setting::TipTimeStamp>();
    EXPECT_FALSE(stamp.empty());

    // The stored place is after B, so an unchanged stamp would lead to C; only the differing stamp
    // brings back A.
    settings.set<settings::Setting::TipTimeStamp>("Mon Jan  1 00:00:00 2001");
    EXPECT_EQ(showing(0), Tips{"A"});
    EXPECT_EQ(settings.get<settings::Setting::TipTimeStamp>(), stamp);
}

TEST_F(TipFileTest, AStoredPlaceOutsideTheFileIsHandled)
{
    writeTips("A\nB\n");
    (void)showing(0); // stores the file's time stamp
    // The stamp matches here, so the place itself is put to the test: 100000 is far beyond the
    // file's 4 bytes.
    settings.set<settings::Setting::TipFilePos>(100000);
    EXPECT_EQ(showing(0), Tips{"A"});

    settings.set<settings::Setting::TipFilePos>(-5);
    {
        TipFile file(path, settings);
        EXPECT_EQ(file.state(), TipState::ReadError);
    }
    // The damaged place is not kept: the next opening starts at the top.
    EXPECT_EQ(settings.get<settings::Setting::TipFilePos>(), 0);
    EXPECT_EQ(showing(0), Tips{"A"});
}

TEST_F(TipFileTest, AMissingFileShowsNothingAndKeepsThePlace)
{
    settings.set<settings::Setting::TipFilePos>(7);
    {
        TipFile file(dir.file("absent.txt"), settings);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.state(), TipState::NoFile);
        file.next();
        EXPECT_EQ(file.tip(), "");
    }
    EXPECT_EQ(settings.get<settings::Setting::TipFilePos>(), 7);
    EXPECT_EQ(settings.get<settings::Setting::TipTimeStamp>(), "");
}

TEST(CtimeTextTest, WritesTheCLibrarysFormWithoutTheLineFeed)
{
    const test::ScopedTimeZone utc("UTC");
    EXPECT_EQ(ctimeText(741397748), "Tue Jun 29 23:49:08 1993");
    EXPECT_EQ(ctimeText(0), "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(ctimeText(1709269207), "Fri Mar  1 05:00:07 2024");
    // Berlin is two hours ahead of UTC in June, so the same second falls on the next day.
    const test::ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(ctimeText(741397748), "Wed Jun 30 01:49:08 1993");
}

} // namespace
} // namespace quorvalen::tips
