/*
 * Checks the list of recently used computers, which is kept as separate text values under one key.
 * Tests plant a list, add names through CAppSettings and read the merged result back. The list
 * holds at most five names, newest first, and compares them without regard to case.
 */
#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"

namespace quorvalen::settings {
namespace {

constexpr const char* Mru = "Preferences/MRU Computers";
using Names = std::vector<std::string>;

void storeList(MemorySettingsBackend& backend, const Names& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(backend.writeString(Mru, "Computer " + std::to_string(i), names[i]));
    }
}

TEST(RecentComputers, Merge)
{
    struct Case
    {
        const char* what;
        Names stored;
        Names used;
        Names expected;
    };
    // New names go to the front one after another, so the last chosen leads. A name already stored
    // keeps its place and spelling: with "c" and "D" stored, "C" is dropped, then "A" and "B" go
    // in front, giving B, A, c, D. Among the new names the latest spelling wins, so "PC1" replaces
    // "pc1".
    const Case cases[] = {
        {"case-insensitive duplicate dropped, last chosen first", {"c", "D"}, {"A", "B", "C"}, {"B", "A", "c", "D"}},
        {"seven new onto empty keeps the last five",
         {},
         {"1", "2", "3", "4", "5", "6", "7"},
         {"7", "6", "5", "4", "3"}},
        {"full list loses its oldest", {"a", "b", "c", "d", "e"}, {"x", "y"}, {"y", "x", "a", "b", "c"}},
        {"nothing new keeps the list", {"a", "b"}, {"B", "A"}, {"a", "b"}},
        {"non-ASCII letters compare without case", {"Bär"}, {"BÄR", "Zoë"}, {"Zoë", "Bär"}},
        {"a name chosen twice is listed once", {}, {"pc1", "pc2", "PC1"}, {"PC1", "pc2"}},
        {"empty names are ignored", {"a"}, {"", "b"}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsBackend backend;
        storeList(backend, c.stored);
        CAppSettings settings(backend);
        ASSERT_TRUE(settings.addRecentComputers(c.used));
        EXPECT_EQ(settings.recentComputers(), c.expected);
        // The merged list is renumbered from 0, so the newest name is in "Computer 0".
        EXPECT_EQ(backend.readString(Mru, "Computer 0"), c.expected.front());
    }
}

TEST(RecentComputers, ReadsAtMostFiveInEnumerationOrder)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeString(Mru, "Computer 3", "three"));
    ASSERT_TRUE(backend.writeString(Mru, "Computer 0", "zero"));
    ASSERT_TRUE(backend.writeBinary(Mru, "Computer 9", std::vector<std::uint8_t>{1, 2}));
    ASSERT_TRUE(backend.writeString(Mru, "Computer 1", ""));
    // Four values are already stored, so "a" is the fifth and last one read; "b" and "c" are
    // beyond the limit.
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(backend.writeString(Mru, name, name));
    }
    CAppSettings settings(backend);
    // Damaged and empty entries use up their place but are not listed.
    EXPECT_EQ(settings.recentComputers(), (Names{"three", "zero", "a"}));
}

TEST(RecentComputers, UnavailableKey)
{
    MemorySettingsBackend backend;
    storeList(backend, {"a"});
    backend.setKeyAvailable(Mru, false);
    CAppSettings settings(backend);
    EXPECT_TRUE(settings.recentComputers().empty());
    EXPECT_FALSE(settings.addRecentComputers({"b"}));
}

} // namespace
} // namespace quorvalen::settings
