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
        {"Work", "https://h/cal/work/", "tok\t1", {{"u1", "/cal/work/u1.ics", "\"e%1\"", 0xABCDEF}}, "Work"});
    state.collections.push_back({"Home\nx", "https://h/cal/home/", "", {{"", "/cal/home/ev.ics", "e", 0}}, "home/x"});
    state.taskless.emplace_back("https://h/cal/events/", "tok\t9");
    return state;
}

TEST(SyncFiles, StateReadsBackWhole)
{
    EXPECT_EQ(readState(writeState(sample())), sample());
    EXPECT_EQ(readState(writeState(SyncState{})), SyncState{});
    // A file of an earlier version names no collection display names.
    const auto older = readState("quorvalen-sync-state\t1\nH\th\nC\tWork\thttps://h/cal/work/\ttok\nE\n");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->collections.at(0).group, "Work");
    EXPECT_EQ(older->collections.at(0).remoteName, "");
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
    SyncSettings settings{"https://dav.example/remote.php/dav/",
                          "anna",
                          15,
                          true,
                          {"Private", "Old"},
                          {{"Errands", "https://dav.example/cal/50%25/"}, {"Home\n2", "https://DAV.example:443/h/"}}};
    EXPECT_EQ(readSettings(writeSettings(settings)), settings);
    EXPECT_EQ(*readSettings(writeSettings(settings)).chosenCollection("ERRANDS"), "https://dav.example/cal/50%25/");
    EXPECT_TRUE(readSettings("interval\t-5\nnonsense\nuser\tbob\n").intervalMinutes == 0);
    EXPECT_EQ(readSettings("interval\t-5\nnonsense\nuser\tbob\n").user, "bob");
    EXPECT_FALSE(checkServerUrl("https://dav.example/").has_value());
    EXPECT_FALSE(checkServerUrl("http://127.0.0.1:5232/").has_value());
    for (const char* bad : {"ftp://h/", "https://anna:secret@h/", "https:///x", "https://h/a b", "file:///etc"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(checkServerUrl(bad).has_value());
    }
}

TEST(SyncFiles, ChosenCollectionsOnlyOnTheServerAndOnePerGroup)
{
    const std::string server = "server\thttp://127.0.0.1:5232/\n";
    const std::vector<std::pair<const char*, const char*>> lines{
        {"collection\tA\thttp://127.0.0.1:5232/me/a/\n", "http://127.0.0.1:5232/me/a/"},
        {"collection\tA\thttp://127.0.0.1:5232/me/a/\ncollection\ta\thttp://127.0.0.1:5232/me/b/\n",
         "http://127.0.0.1:5232/me/a/"},
        {"collection\tA\thttp://evil.example/a/\ncollection\ta\thttp://127.0.0.1:5232/me/b/\n",
         "http://127.0.0.1:5232/me/b/"},
        {"collection\tA\thttp://127.0.0.1/me/a/\n", nullptr},
        {"collection\tA\thttps://127.0.0.1:5232/me/a/\n", nullptr},
        {"collection\tA\thttp://evil.example:5232/me/a/\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232@evil.example/a/\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232/me/a\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232/me/a/?x=/\n", nullptr},
        {"collection\tA\t/me/a/\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232/me/%0A/\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232/me/%4/\n", nullptr},
        {"collection\tA\n", nullptr},
        {"collection\tA\thttp://127.0.0.1:5232/me/a/\textra\n", nullptr},
        {"collection\t\thttp://127.0.0.1:5232/me/a/\n", nullptr},
    };
    for (const auto& [line, url] : lines) {
        SCOPED_TRACE(line);
        // Before or after the server line: the check waits for the whole file.
        for (const std::string& text : {server + line, std::string(line) + server}) {
            const SyncSettings read = readSettings(text);
            EXPECT_EQ(read.server, "http://127.0.0.1:5232/");
            const std::string* chosen = read.chosenCollection("a");
            EXPECT_EQ(chosen != nullptr ? *chosen : "none", url != nullptr ? url : "none");
        }
    }
    EXPECT_TRUE(readSettings("collection\tA\thttp://h/a/\n").chosenCollections.empty()) << "no server, no choice";

    SyncSettings two{"http://h:80/", "me", 0, false, {}, {{"A", "http://H/x/"}, {"B", "http://h/y/"}}};
    EXPECT_FALSE(checkChosenCollections(two).has_value());
    two.chosenCollections[1].url = "http://H/x/";
    EXPECT_NE(checkChosenCollections(two).value_or("").find("\"A\" and \"B\""), std::string::npos);
    two.server = "http://other/";
    EXPECT_NE(checkChosenCollections(two).value_or("").find("not on the server"), std::string::npos);
}

} // namespace
} // namespace quorvalen::sync
