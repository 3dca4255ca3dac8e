// The sync files: read back whole, and damage is noticed rather than half believed.
#include <gtest/gtest.h>

#include "core/sync/SyncSettings.h"
#include "core/sync/SyncState.h"

namespace quorvalen::sync {
namespace {

SyncState sample()
{
    SyncState state;
    state.home = "https://h/cal/";
    state.collections.push_back(
        {"Work", "https://h/cal/work/", "tok\t1", {{"u1", "/cal/work/u1.ics", "\"e%1\"", 0xABCDEF}}});
    state.collections.push_back({"Home\nx", "https://h/cal/home/", "", {{"", "/cal/home/ev.ics", "e", 0}}});
    return state;
}

TEST(SyncFiles, StateReadsBackWhole)
{
    EXPECT_EQ(readState(writeState(sample())), sample());
    EXPECT_EQ(readState(writeState(SyncState{})), SyncState{});
}

TEST(SyncFiles, DamagedStateIsRefused)
{
    const std::string good = writeState(sample());
    const std::vector<std::pair<const char*, std::string>> damaged{
        {"empty", ""},
        {"cut before the end mark", good.substr(0, good.size() - 2)},
        {"cut inside a line", good.substr(0, good.size() / 2)},
        {"wrong header", "quorvalen-sync-state\t9\nE\n"},
        {"broken escape", "quorvalen-sync-state\t1\nC\tWork\turl\t%4\nE\n"},
        {"resource before any collection", "quorvalen-sync-state\t1\nR\tu\th\te\t1\nE\n"},
        {"fingerprint not a number", "quorvalen-sync-state\t1\nC\tW\tu\t\nR\tu\th\te\tzz\nE\n"},
        {"lines after the end mark", good + "C\tX\tu\t\n"},
    };
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readState(text).has_value());
    }
}

TEST(SyncFiles, UidsSurviveADamagedLine)
{
    ItemUids uids;
    uids.set("Work", 1, 100, "a@x");
    uids.set("Work", 2, 200, "b@x");
    uids.set("work", 1, 150, "c@x"); // the same item id handed out again: replaces
    const std::string text = writeUids(uids);
    EXPECT_EQ(readUids(text), uids);
    EXPECT_EQ(readUids(text).find("WORK", 1, 150), "c@x");
    EXPECT_FALSE(readUids(text).find("Work", 1, 100).has_value()) << "an id with another creation time is another item";
    const ItemUids partial = readUids(text + "Work\tnot-a-number\t1\tz\nWork\t3\t300\td@x\nWork\t4\t4");
    EXPECT_EQ(partial.find("Work", 3, 300), "d@x");
    EXPECT_EQ(partial.entries().size(), 3U);
}

TEST(SyncFiles, SettingsReadBackAndServerAddressesAreChecked)
{
    SyncSettings settings{"https://dav.example/remote.php/dav/", "anna", 15, true, {"Private", "Old"}};
    EXPECT_EQ(readSettings(writeSettings(settings)), settings);
    EXPECT_TRUE(readSettings("interval\t-5\nnonsense\nuser\tbob\n").intervalMinutes == 0);
    EXPECT_EQ(readSettings("interval\t-5\nnonsense\nuser\tbob\n").user, "bob");
    EXPECT_FALSE(checkServerUrl("https://dav.example/").has_value());
    EXPECT_FALSE(checkServerUrl("http://127.0.0.1:5232/").has_value());
    for (const char* bad : {"ftp://h/", "https://anna:secret@h/", "https:///x", "https://h/a b", "file:///etc"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(checkServerUrl(bad).has_value());
    }
}

} // namespace
} // namespace quorvalen::sync
