/*
 * Checks how paths are split, how trailing separators are added and removed, and which names may
 * become file names, using tables of inputs and expected results. Both slash and backslash count
 * as separators. A usable name yields an empty optional from nameProblem, and a refused one yields
 * the message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/NameRules.h"
#include "core/model/PathHelpers.h"

namespace quorvalen::model {
namespace {

struct SplitCase
{
    std::string path;
    std::string directory;
    std::string name;
    std::string title;
};

// The split comes after the last separator of either kind, and the directory keeps that separator,
// so directory and name joined give the path again. The title drops the part from the last period
// of the name: "Work.old.grp" gives "Work.old", and ".grp" gives an empty title.
TEST(PathHelpers, SplitPathAndFileTitle)
{
    const std::vector<SplitCase> cases = {
        {"", "", "", ""},
        {"Work.grp", "", "Work.grp", "Work"},
        {"/data/Home/Work.grp", "/data/Home/", "Work.grp", "Work"},
        {"/data/Home/Work.old.grp", "/data/Home/", "Work.old.grp", "Work.old"},
        {"C:\\Quorvalen\\Home\\Work.grp", "C:\\Quorvalen\\Home\\", "Work.grp", "Work"},
        {"a\\b/c", "a\\b/", "c", "c"},
        {"/data/Home/", "/data/Home/", "", ""},
        {"/data/v1.2/noext", "/data/v1.2/", "noext", "noext"}, // periods in folders do not count
        {"/data/.grp", "/data/", ".grp", ""},
        {"/Äpfel/Grüße.grp", "/Äpfel/", "Grüße.grp", "Grüße"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        const SplitPath split = splitPath(c.path);
        EXPECT_EQ(split.directory, c.directory);
        EXPECT_EQ(split.name, c.name);
        EXPECT_EQ(fileTitle(c.path), c.title);
    }
}

// Adding does nothing if either kind of separator is already at the end. Removing takes off one at
// most, so "/a//" becomes "/a/", and a lone "/" stays because it is the root.
TEST(PathHelpers, TrailingSeparators)
{
    const std::vector<std::pair<std::string, std::string>> add = {
        {"", "/"}, {"/a", "/a/"}, {"/a/", "/a/"}, {"C:\\a\\", "C:\\a\\"}, {"/", "/"}};
    for (const auto& [path, expected] : add) {
        EXPECT_EQ(addTrailingSeparator(path), expected) << path;
    }
    const std::vector<std::pair<std::string, std::string>> remove = {
        {"", ""}, {"/", "/"}, {"/a/", "/a"}, {"/a", "/a"}, {"/a//", "/a/"}, {"a\\", "a"}};
    for (const auto& [path, expected] : remove) {
        EXPECT_EQ(removeTrailingSeparator(path), expected) << path;
    }
}

TEST(NameRules, NamesThatCannotBeFileNamesAreRefused)
{
    // The limit is 247 bytes, not characters: 123 letters of two bytes each plus one "a" just fit.
    std::string utf8Name;
    for (int i = 0; i < 123; ++i) {
        utf8Name += "ä";
    }
    utf8Name += "a"; // 247 bytes
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"../Evil", false},
        {"tab\t", false},
        {"line\nbreak", false},
        {"del\x7F", false},
        {std::string(248, 'n'), false},
        {std::string(247, 'n'), true},
        {utf8Name, true},
        {utf8Name + "a", false},
        {" ", false},
        {"   ", false},
        {"\u00A0\u3000", false}, // no-break and ideographic spaces
        {" a ", true},
        {"Work.old", true},
        {"...", true},
        {"Things To Do", true},
        {"Äpfel & Birnen €", true},
    };
    for (const auto& [name, usable] : cases) {
        SCOPED_TRACE(testing::PrintToString(name));
        const auto problem = nameProblem(name);
        EXPECT_EQ(!problem.has_value(), usable);
        if (problem) {
            EXPECT_NE(problem->find("cannot be used"), std::string::npos);
        }
    }
    // Too long in bytes but not in characters: the message counts the characters that fit.
    EXPECT_EQ(nameProblem(utf8Name + "a"),
              "That name cannot be used: it is too long for a file name.  A name in these letters can have at most "
              "124 characters.");
}

} // namespace
} // namespace quorvalen::model
