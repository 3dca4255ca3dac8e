// Whole passes between two devices and an in-memory server: convergence, refusals, a server that
// stops answering, and a lost state.
#include "core/sync/SyncPass.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "core/ical/TaskMapping.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "core/sync/SyncRename.h"
#include "support/FakeCalendarServer.h"
#include "support/FakeClock.h"
#include "support/RecordingPorts.h"
#include "support/TempDir.h"

namespace quorvalen::sync {
namespace {

using test::FakeServer;

ical::VTodo serverTodo(const std::string& uid, const std::string& summary)
{
    ical::VTodo t;
    t.uid = uid;
    t.summary = summary;
    return t;
}

// One computer: its own data folder with the account "Me" open.
struct Device
{
    Device()
    {
        account.newAccount("Me", model::FirstRunContent::Leave);
        account.addGroup("Work");
    }
    PassSummary sync(CalendarServer& server)
    {
        AccountLocalSide side(account);
        return SyncPass(account.path(), settings, side, server, clock.now()).run();
    }
    std::uint32_t add(const std::string& title, const std::string& group = "Work")
    {
        model::CToDoItem item = account.makeItem();
        item.title = title;
        clock.advance(1);
        return account.addItem(group, item);
    }
    // The titles of a group, with a mark for done items, sorted.
    std::multiset<std::string> titles(const std::string& group = "Work") const
    {
        std::multiset<std::string> out;
        for (const model::CToDoItem& item : account.itemsOfGroup(group)) {
            out.insert(item.title + (item.done ? " [done]" : ""));
        }
        return out;
    }
    std::uint32_t idOf(const std::string& title) const
    {
        for (const model::CToDoItem& item : account.itemsOfGroup("Work")) {
            if (item.title == title) {
                return item.id;
            }
        }
        return 0;
    }

    test::TempDir dir;
    settings::MemorySettingsBackend backend;
    settings::CAppSettings appSettings{backend};
    test::FakeClock clock;
    model::NullAccountLock lock;
    test::ScriptedPrompts prompts;
    model::CToDoAccount account{dir.path().string(), {appSettings, clock, lock, prompts}};
    SyncSettings settings;
};

std::multiset<std::string> serverTitles(FakeServer& server, const std::string& name = "Work")
{
    std::multiset<std::string> out;
    for (const ical::VTodo& todo : server.todos(name)) {
        out.insert(todo.summary + (todo.completed ? " [done]" : ""));
    }
    return out;
}

std::string hrefOf(FakeServer& server, const std::string& title)
{
    for (auto& [href, r] : server.contents["/cal/Work/"]) {
        if (r.todo.summary == title) {
            return href;
        }
    }
    return {};
}

TEST(SyncPass, TwoDevicesAndTheServerConverge)
{
    FakeServer server;
    Device a;
    Device b;
    a.add("buy milk");
    a.add("call Bob");
    ASSERT_TRUE(a.sync(server).ok());
    const PassSummary first = b.sync(server);
    EXPECT_EQ(first.line(), "sync: 0 sent, 2 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(b.titles(), a.titles());

    // Each side and the server change something.
    b.account.setDone("Work", b.idOf("buy milk"), true);
    a.account.deleteItem("Work", a.idOf("call Bob"));
    a.add("from A");
    server.edit(hrefOf(server, "buy milk"), [](ical::VTodo& t) { t.description = "2 litres"; });
    server.contents["/cal/Work/"]["/cal/Work/phone.ics"] = {"\"p1\"", serverTodo("phone-1", "from the phone")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(b.sync(server).ok());
        EXPECT_TRUE(a.sync(server).ok());
    }
    const std::multiset<std::string> expected{
        "buy milk (conflict copy) [done]", "buy milk", "from A", "from the phone"};
    EXPECT_EQ(a.titles(), expected);
    EXPECT_EQ(b.titles(), expected);
    EXPECT_EQ(serverTitles(server), expected);
    // An idle pass moves nothing and fetches nothing.
    const int fetchesBefore = server.fetches;
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(server.fetches, fetchesBefore + 1) << "one empty fetch round at most";
}

TEST(SyncPass, ItemsMadeInTheSameSecondOnTwoDevicesStayApart)
{
    // Both devices' first item: the same account, group, id and creation second.
    FakeServer server;
    Device a;
    Device b;
    ASSERT_EQ(a.add("gamma"), b.add("alpha (conflict copy)"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(a.sync(server).ok());
        EXPECT_TRUE(b.sync(server).ok());
    }
    const std::multiset<std::string> both{"alpha (conflict copy)", "gamma"};
    EXPECT_EQ(serverTitles(server), both);
    EXPECT_EQ(a.titles(), both);
    EXPECT_EQ(b.titles(), both);
}

TEST(SyncPass, GroupsAndCollectionsFindEachOther)
{
    FakeServer server;
    Device a;
    a.account.addGroup("Private");
    a.settings.skippedGroups = {"Private"};
    a.add("secret", "Private");
    a.add("work");
    ASSERT_TRUE(a.sync(server).ok());
    EXPECT_EQ(server.names.size(), 1U) << "a skipped group gets no collection";
    server.createCollection("", "Shopping");
    server.contents["/cal/Shopping/"]["/cal/Shopping/x.ics"] = {"\"s\"", serverTodo("s1", "bread")};
    ASSERT_TRUE(a.sync(server).ok());
    EXPECT_EQ(a.titles("Shopping"), std::multiset<std::string>{"bread"});
}

TEST(SyncPass, AGroupSwitchedToAChosenCollectionGetsTheTasksOfBoth)
{
    FakeServer server;
    Device a;
    a.account.addGroup("Errands");
    a.add("stamps", "Errands");
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_EQ(serverTitles(server, "Errands"), std::multiset<std::string>{"stamps"}) << "paired by name first";

    // The phone's list, chosen for the group.
    server.createCollection("", "Shopping");
    server.contents["/cal/Shopping/"]["/cal/Shopping/b.ics"] = {"\"b\"", serverTodo("b1", "bread")};
    a.settings.chosenCollections = {{"errands", "http://fake/cal/Shopping/"}};
    const PassSummary pass = a.sync(server);
    EXPECT_TRUE(pass.ok()) << pass.errors.front();
    const std::multiset<std::string> both{"bread", "stamps"};
    EXPECT_EQ(a.titles("Errands"), both);
    EXPECT_EQ(serverTitles(server, "Shopping"), both);
    EXPECT_EQ(serverTitles(server, "Errands"), std::multiset<std::string>{"stamps"}) << "the old one is left alone";
    EXPECT_EQ(a.account.groupNames(), (std::vector<std::string>{"Work", "Errands"})) << "the chosen one is no group";
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(a.titles("Errands"), both);
}

TEST(SyncPass, ACollectionChosenForOneGroupLeavesTheGroupOfItsName)
{
    FakeServer server;
    server.createCollection("", "Shopping");
    server.contents["/cal/Shopping/"]["/cal/Shopping/b.ics"] = {"\"b\"", serverTodo("b1", "bread")};
    Device a;
    a.account.addGroup("Errands");
    a.add("stamps", "Errands");
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_EQ(a.titles("Shopping"), std::multiset<std::string>{"bread"}) << "paired by name first";

    a.settings.chosenCollections = {{"Errands", "http://fake/cal/Shopping/"}};
    a.add("milk", "Shopping");
    for (int i = 0; i < 2; ++i) {
        const PassSummary pass = a.sync(server);
        EXPECT_TRUE(pass.ok()) << pass.errors.front();
    }
    EXPECT_EQ(a.titles("Errands"), (std::multiset<std::string>{"bread", "stamps"}));
    EXPECT_EQ(serverTitles(server, "Shopping"), (std::multiset<std::string>{"bread", "stamps"}));
    // The group Shopping goes on in a collection of its own, with nothing lost.
    EXPECT_EQ(a.titles("Shopping"), (std::multiset<std::string>{"bread", "milk"}));
    EXPECT_EQ(serverTitles(server, "Shopping-2"), (std::multiset<std::string>{"bread", "milk"}));
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
}

TEST(SyncPass, AChosenCollectionThatCannotBeUsedHoldsBackOnlyItsGroup)
{
    FakeServer server;
    server.createCollection("", "Shopping");
    Device a;
    for (const char* group : {"Errands", "Home", "Trips"}) {
        a.account.addGroup(group);
        a.add(std::string("in ") + group, group);
    }
    a.add("report");
    a.settings.chosenCollections = {{"Errands", "http://fake/cal/Shopping/"},
                                    {"Home", "http://fake/cal/Shopping/"},
                                    {"Trips", "http://fake/cal/Gone/"}};
    const PassSummary pass = a.sync(server);
    ASSERT_EQ(pass.errors.size(), 2U);
    EXPECT_NE(pass.errors[0].find("\"Errands\" and \"Home\""), std::string::npos) << pass.errors[0];
    EXPECT_NE(pass.errors[1].find("chosen for \"Trips\" is no longer on the server"), std::string::npos);
    EXPECT_EQ(serverTitles(server, "Shopping"), std::multiset<std::string>{"in Errands"});
    EXPECT_EQ(serverTitles(server), std::multiset<std::string>{"report"});
    EXPECT_EQ(server.names.size(), 2U) << "no collection made for a group held back";
    EXPECT_EQ(a.account.groupNames().size(), 4U);
}

TEST(SyncPass, RenamedGroupKeepsItsCollection)
{
    FakeServer server;
    Device a;
    a.add("task");
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_TRUE(a.account.renameGroup("Work", "Office"));
    ASSERT_TRUE(renameGroupInSyncFiles(a.account.path(), "Work", "Office"));
    const PassSummary pass = a.sync(server);
    EXPECT_EQ(pass.line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(a.account.groupNames(), std::vector<std::string>{"Office"}) << "the old name does not come back";
    EXPECT_EQ(server.names.size(), 1U);

    // A group deleted since the last pass leaves its state under the name taken now: both keep
    // their collections apart, and the deletion still reaches the server.
    a.account.addGroup("Home");
    a.add("home task", "Home");
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_TRUE(a.account.removeGroup("Office"));
    ASSERT_TRUE(a.account.renameGroup("Home", "Office"));
    ASSERT_TRUE(renameGroupInSyncFiles(a.account.path(), "Home", "Office"));
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 1 deleted, 0 conflicts");
    EXPECT_EQ(a.account.groupNames(), std::vector<std::string>{"Office"});
    EXPECT_EQ(a.titles("Office"), std::multiset<std::string>{"home task"});
    EXPECT_EQ(serverTitles(server, "Home"), std::multiset<std::string>{"home task"});
    EXPECT_EQ(server.names.size(), 1U);

    // A skipped group stays skipped under its new name, and keeps the collection chosen for it.
    const std::string conf = a.account.path() + "/Sync.conf";
    SyncSettings skipping;
    skipping.server = "http://fake/";
    skipping.skippedGroups = {"Private"};
    skipping.chosenCollections = {{"Private", "http://fake/cal/Shopping/"}};
    std::ofstream(conf) << writeSettings(skipping);
    ASSERT_TRUE(a.account.addGroup("Private"));
    ASSERT_TRUE(a.account.renameGroup("Private", "Secret"));
    ASSERT_TRUE(renameGroupInSyncFiles(a.account.path(), "Private", "Secret"));
    const auto confBytes = test::fileBytes(conf);
    const SyncSettings renamed = readSettings(std::string(confBytes.begin(), confBytes.end()));
    EXPECT_EQ(renamed.skippedGroups, std::vector<std::string>{"Secret"});
    EXPECT_EQ(renamed.chosenCollections, (std::vector<ChosenCollection>{{"Secret", "http://fake/cal/Shopping/"}}));
}

bool mentions(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A rename on any side reaches the others through the collection's display name.
TEST(SyncPass, RenamesTravelThroughTheCollectionsName)
{
    FakeServer server;
    Device a;
    Device b;
    a.add("task");
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_TRUE(b.sync(server).ok());
    const std::string url = "http://fake/cal/Work/";
    const auto renameHere = [](Device& device, const std::string& from, const std::string& to) {
        ASSERT_TRUE(device.account.renameGroup(from, to));
        ASSERT_TRUE(renameGroupInSyncFiles(device.account.path(), from, to));
    };
    const auto quiet = "sync: 0 sent, 0 received, 0 deleted, 0 conflicts";

    renameHere(a, "Work", "Office");
    EXPECT_EQ(a.sync(server).line(), quiet);
    EXPECT_EQ(server.names.at(url), "Office");
    const PassSummary followed = b.sync(server);
    EXPECT_EQ(followed.line(), quiet) << "the same tasks, not new ones";
    EXPECT_TRUE(mentions(followed.notices, "\"Office\""));
    EXPECT_EQ(b.account.groupNames(), std::vector<std::string>{"Office"});
    EXPECT_EQ(b.titles("Office"), std::multiset<std::string>{"task"});

    // Renamed by another program, to a name a group cannot have: followed, and left as it is there.
    server.names[url] = "anna/Projects";
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_TRUE(a.sync(server).ok());
    EXPECT_EQ(a.account.groupNames(), std::vector<std::string>{"Projects"});
    EXPECT_EQ(server.names.at(url), "anna/Projects");

    // Renamed on both sides: the server's name wins, as the server's version does in a clash.
    renameHere(a, "Projects", "Mine");
    server.names[url] = "Theirs";
    ASSERT_TRUE(a.sync(server).ok());
    EXPECT_EQ(a.account.groupNames(), std::vector<std::string>{"Theirs"});
    EXPECT_EQ(server.names.at(url), "Theirs");

    // A name another group has here: the group takes a free one, which stays this device's own.
    ASSERT_TRUE(b.sync(server).ok());
    b.account.addGroup("Home");
    ASSERT_TRUE(b.sync(server).ok());
    server.names[url] = "Home";
    ASSERT_TRUE(b.sync(server).ok());
    ASSERT_TRUE(b.sync(server).ok());
    EXPECT_EQ(b.account.groupNames(), (std::vector<std::string>{"Home (2)", "Home"}));
    EXPECT_EQ(server.names.at(url), "Home");
    EXPECT_EQ(b.titles("Home (2)"), std::multiset<std::string>{"task"});
    EXPECT_TRUE(b.titles("Home").empty());

    // A pass stopped after renaming the group here, before its state followed: the group under the
    // new name is the same group, not one deleted here and another made.
    ASSERT_TRUE(a.sync(server).ok());
    server.names[url] = "Later";
    ASSERT_TRUE(a.account.renameGroup("Home", "Later (2)"));
    EXPECT_EQ(a.sync(server).line(), quiet);
    EXPECT_EQ(serverTitles(server), std::multiset<std::string>{"task"});
    EXPECT_EQ(server.names.size(), 2U);
    const std::vector<std::string> names = a.account.groupNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"Later (2)", "Home"}));
}

// What another program's collections become here: a group under a usable name, said; or nothing for
// a calendar without tasks; never a silent skip.
TEST(SyncPass, CollectionsBecomeGroupsOnlyWithTasksAndUsableNames)
{
    FakeServer server;
    Device a;
    ASSERT_TRUE(a.sync(server).ok());
    server.createCollection("", "anna/tasks"); // a server's name for a calendar without one
    server.contents["/cal/anna/tasks/"]["/cal/anna/tasks/t.ics"] = {"\"t\"", serverTodo("t", "from the phone")};
    server.createCollection("", "x/Work");
    server.createCollection("", "Calendar");
    server.contents["/cal/Calendar/"]["/cal/Calendar/e.ics"] = {"\"e\"", {}, true};
    server.createCollection("", "Empty list"); // takes to-dos only
    server.createCollection("", "Work");       // a second collection of a group's name
    const PassSummary pass = a.sync(server);
    EXPECT_TRUE(pass.ok());
    EXPECT_EQ(pass.received, 1U);
    EXPECT_EQ(a.titles("tasks"), std::multiset<std::string>{"from the phone"});
    EXPECT_TRUE(mentions(pass.notices, "\"anna/tasks\" has a name a group cannot have; its group is \"tasks\""));
    EXPECT_TRUE(mentions(pass.notices, "\"x/Work\" has a name a group cannot have; its group is \"Work (2)\""));
    EXPECT_TRUE(mentions(pass.notices, "http://fake/cal/Work-2/) was not synced"));
    const std::vector<std::string> names = a.account.groupNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"Work", "tasks", "Work (2)", "Empty list"}));
    EXPECT_EQ(server.names.at("http://fake/cal/anna/tasks/"), "anna/tasks") << "the server's name is left alone";

    // The calendar of events becomes a group once it holds a task.
    server.contents["/cal/Calendar/"]["/cal/Calendar/t.ics"] = {"\"t2\"", serverTodo("t2", "a task at last")};
    ASSERT_TRUE(a.sync(server).ok());
    EXPECT_EQ(a.titles("Calendar"), std::multiset<std::string>{"a task at last"});
}

// Resources elsewhere that a state of an earlier version still names are never written or deleted.
TEST(SyncPass, ResourcesOutsideTheCollectionAreNeverWritten)
{
    FakeServer server;
    Device a;
    a.add("task");
    ASSERT_TRUE(a.sync(server).ok());
    const std::string statePath = a.account.path() + "/Sync.state";
    const auto bytes = test::fileBytes(statePath);
    std::string state(bytes.begin(), bytes.end());
    const std::string inside = hrefOf(server, "task");
    state.replace(state.find(inside), inside.size(), "/other/victim.ics");
    std::ofstream(statePath, std::ios::trunc) << state;
    server.contents["/other/"]["/other/victim.ics"] = {"\"v\"", serverTodo("v", "not ours")};
    a.account.setDone("Work", a.idOf("task"), true);
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_TRUE(a.sync(server).ok());
    ASSERT_EQ(server.contents["/other/"].size(), 1U);
    EXPECT_EQ(server.contents["/other/"].begin()->second.todo.summary, "not ours");
    EXPECT_FALSE(server.contents["/other/"].begin()->second.todo.completed);
    EXPECT_EQ(server.contents["/other/"].begin()->second.etag, "\"v\"");
}

TEST(SyncPass, RefusedWriteIsDecidedAgainWithoutLoss)
{
    FakeServer server;
    Device a;
    a.add("plan");
    ASSERT_TRUE(a.sync(server).ok());
    a.account.setTitle("Work", a.idOf("plan"), "plan v2");
    // The phone edits between the listing and the PUT: the PUT gets 412.
    const std::string href = hrefOf(server, "plan");
    server.beforePut = [&] {
        server.edit(href, [](ical::VTodo& t) { t.summary = "plan (phone)"; });
    };
    const PassSummary pass = a.sync(server);
    EXPECT_TRUE(pass.ok());
    EXPECT_EQ(pass.conflicts, 1U);
    const std::multiset<std::string> expected{"plan (phone)", "plan v2 (conflict copy)"};
    EXPECT_EQ(a.titles(), expected);
    EXPECT_EQ(serverTitles(server), expected);
}

TEST(SyncPass, ServerGoingAwayMidPassThenRecovering)
{
    FakeServer server;
    Device a;
    for (int i = 0; i < 5; ++i) {
        a.add("task " + std::to_string(i));
    }
    server.putsUntilDown = 2;
    const PassSummary broken = a.sync(server);
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.sent, 2U);
    server.down = false;
    server.putsUntilDown = -1;
    const PassSummary again = a.sync(server);
    EXPECT_TRUE(again.ok()) << again.errors.front();
    EXPECT_EQ(again.sent, 3U);
    EXPECT_EQ(serverTitles(server), a.titles());
}

TEST(SyncPass, NewCollectionTakesItsTasksInOneWriteWhereTheServerCan)
{
    FakeServer server;
    server.takesWholeCalendars = true;
    server.putsUntilDown = 0; // a single task PUT would fail the pass
    Device a;
    for (int i = 0; i < 5; ++i) {
        a.add("task " + std::to_string(i));
    }
    const PassSummary first = a.sync(server);
    ASSERT_TRUE(first.ok()) << first.errors.front();
    EXPECT_EQ(first.line(), "sync: 5 sent, 0 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(server.wholeUploads, 1);
    EXPECT_EQ(serverTitles(server), a.titles());
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");

    // A pass stopped after the upload but before its state was written: the collection is found by
    // name and its tasks matched by UID, so nothing is sent twice or copied.
    std::filesystem::remove(a.account.path() + "/" + std::string(StateFileName));
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(serverTitles(server), a.titles());

    Device b;
    EXPECT_EQ(b.sync(server).line(), "sync: 0 sent, 5 received, 0 deleted, 0 conflicts");
    EXPECT_EQ(b.titles(), a.titles());
}

TEST(SyncPass, AGroupReadOnlyInPartIsLeftOutAndDeletesNothing)
{
    FakeServer server;
    Device a;
    a.add("kept");
    a.add("lost");
    ASSERT_TRUE(a.sync(server).ok());
    const std::string folder = a.account.path();
    a.account.closeAccount();
    const std::filesystem::path file = std::filesystem::path(folder) / "Work.grp";
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 10);
    ASSERT_EQ(a.account.openAccount(folder), model::OpenResult::Opened);
    ASSERT_EQ(a.titles(), std::multiset<std::string>{"kept"});

    const PassSummary pass = a.sync(server);
    ASSERT_EQ(pass.errors.size(), 1U);
    EXPECT_NE(pass.errors.front().find("\"Work\" could not be read whole"), std::string::npos);
    EXPECT_EQ(serverTitles(server), (std::multiset<std::string>{"kept", "lost"}));
}

TEST(SyncPass, LostOrDamagedStateResyncsWithoutDuplicates)
{
    FakeServer server;
    Device a;
    a.add("one");
    a.add("two");
    ASSERT_TRUE(a.sync(server).ok());
    server.contents["/cal/Work/"]["/cal/Work/p.ics"] = {"\"p\"", serverTodo("p", "phone")};
    ASSERT_TRUE(a.sync(server).ok());
    a.account.setTitle("Work", a.idOf("one"), "one, edited");
    for (const char* damage : {"garbage", ""}) {
        SCOPED_TRACE(damage);
        std::ofstream(a.account.path() + "/Sync.state", std::ios::trunc) << damage;
        const PassSummary pass = a.sync(server);
        EXPECT_TRUE(pass.ok());
        EXPECT_EQ(server.todos("Work").size(), 4U);
    }
    // Without a common past the edit counts as a clash: both texts stay, nothing is doubled.
    const std::multiset<std::string> expected{"one", "one, edited (conflict copy)", "two", "phone"};
    EXPECT_EQ(a.titles(), expected);
    EXPECT_EQ(serverTitles(server), expected);
}

// The account going away under the pass: from the given call on, every call answers as if the
// account were empty, as a closed one would.
class VanishingSide final : public LocalSide
{
public:
    VanishingSide(model::CToDoAccount& account, int callsBeforeLost)
        : m_side(account)
        , m_calls(callsBeforeLost)
    {}
    std::string accountName() override { return gone() ? "" : m_side.accountName(); }
    std::vector<std::string> groupNames() override { return gone() ? std::vector<std::string>{} : m_side.groupNames(); }
    std::vector<model::CToDoItem> items(const std::string& group) override
    {
        return gone() ? std::vector<model::CToDoItem>{} : m_side.items(group);
    }
    bool addGroup(const std::string& name) override { return !gone() && m_side.addGroup(name); }
    bool removeGroup(const std::string& name) override { return !gone() && m_side.removeGroup(name); }
    bool renameGroup(const std::string& from, const std::string& to) override
    {
        return !gone() && m_side.renameGroup(from, to);
    }
    std::vector<CreatedItem> apply(const std::string& group, const std::vector<LocalOp>& ops) override
    {
        return gone() ? std::vector<CreatedItem>{} : m_side.apply(group, ops);
    }
    bool save() override { return !gone() && m_side.save(); }
    bool lost() override { return m_calls < 0; }

private:
    bool gone() { return --m_calls < 0; }
    AccountLocalSide m_side;
    int m_calls;
};

TEST(SyncPass, AnAccountGoingAwayMidPassDeletesNothingAndKeepsTheState)
{
    FakeServer server;
    Device a;
    a.add("one");
    a.add("two");
    ASSERT_TRUE(a.sync(server).ok());
    const std::string statePath = a.account.path() + "/Sync.state";
    const auto stateBefore = test::fileBytes(statePath);
    // accountName, groupNames, then items of Work: lost at each in turn.
    for (int calls = 0; calls < 3; ++calls) {
        SCOPED_TRACE(calls);
        VanishingSide side(a.account, calls);
        const PassSummary pass = SyncPass(a.account.path(), a.settings, side, server, a.clock.now()).run();
        EXPECT_FALSE(pass.ok());
        EXPECT_EQ(pass.deleted, 0U);
        EXPECT_EQ(serverTitles(server), (std::multiset<std::string>{"one", "two"}));
        EXPECT_EQ(test::fileBytes(statePath), stateBefore);
    }
}

bool hasGroup(const Device& device, const std::string& name)
{
    return device.account.group(name) != nullptr;
}

// A group deleted here: its tasks and its collection go from the server, except what the server
// changed or added meanwhile, which brings the group back with just that.
TEST(SyncPass, GroupDeletedHereGoesFromTheServerUnlessChangedThere)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeServer&)> meanwhile;
        std::multiset<std::string> kept;
    };
    const std::vector<Case> cases{
        {"nothing changed there", [](FakeServer&) {}, {}},
        {"a task edited there",
         [](FakeServer& s) { s.edit(hrefOf(s, "two"), [](ical::VTodo& t) { t.summary = "two (phone)"; }); },
         {"two (phone)"}},
        {"a task added there",
         [](FakeServer& s) {
             s.contents["/cal/Work/"]["/cal/Work/p.ics"] = {"\"p\"", serverTodo("p", "phone")};
         },
         {"phone"}},
        // Not ours to delete: the calendar stays with it, and the group stays deleted.
        {"an event in the calendar",
         [](FakeServer& s) {
             s.contents["/cal/Work/"]["/cal/Work/e.ics"] = {"\"e\"", serverTodo("e", "meeting"), true};
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        Device a;
        a.account.addGroup("Home");
        a.add("one");
        a.add("two");
        a.add("chores", "Home");
        ASSERT_TRUE(a.sync(server).ok());
        c.meanwhile(server);
        ASSERT_TRUE(a.account.removeGroup("Work"));
        for (int pass = 0; pass < 2; ++pass) {
            const PassSummary summary = a.sync(server);
            EXPECT_TRUE(summary.ok()) << summary.errors.front();
        }
        const bool back = !c.kept.empty();
        const bool event = server.contents["/cal/Work/"].contains("/cal/Work/e.ics");
        EXPECT_EQ(hasGroup(a, "Work"), back);
        EXPECT_EQ(server.names.contains("http://fake/cal/Work/"), back || event);
        EXPECT_EQ(a.titles(), c.kept);
        EXPECT_EQ(serverTitles(server), event ? std::multiset<std::string>{"meeting"} : c.kept);
        EXPECT_EQ(serverTitles(server, "Home"), std::multiset<std::string>{"chores"});
    }
}

// A collection deleted on the server (here by the other device): the group goes too, unless it
// holds what the server never had; then the collection is made again with its items.
TEST(SyncPass, CollectionGoneFromTheServerTakesOnlyAnUnchangedGroup)
{
    struct Case
    {
        const char* name;
        bool stillListed; // the home still lists it: the listing's 404 tells
        std::function<void(Device&)> meanwhile;
        std::multiset<std::string> kept;
    };
    const std::vector<Case> cases{
        {"unchanged", false, [](Device&) {}, {}},
        {"unchanged, still listed", true, [](Device&) {}, {}},
        {"an item edited here",
         false,
         [](Device& b) { b.account.setTitle("Work", b.idOf("one"), "one, edited"); },
         {"one, edited", "two"}},
        {"an item added here, still listed", true, [](Device& b) { b.add("three"); }, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        Device a;
        Device b;
        a.add("one");
        a.add("two");
        ASSERT_TRUE(a.sync(server).ok());
        ASSERT_TRUE(b.sync(server).ok());
        ASSERT_TRUE(a.account.removeGroup("Work"));
        ASSERT_TRUE(a.sync(server).ok());
        ASSERT_TRUE(server.names.empty());
        if (c.stillListed) {
            server.stale.push_back({"http://fake/cal/Work/", "Work", false});
        }
        c.meanwhile(b);
        const PassSummary pass = b.sync(server);
        EXPECT_TRUE(pass.ok()) << pass.errors.front();
        server.stale.clear();
        const bool back = !c.kept.empty();
        EXPECT_EQ(pass.deleted, back ? 0U : 2U);
        EXPECT_EQ(hasGroup(b, "Work"), back);
        EXPECT_EQ(b.titles(), c.kept);
        EXPECT_EQ(serverTitles(server), c.kept);
        // Then the other device gets the group back, or keeps it deleted.
        EXPECT_TRUE(a.sync(server).ok());
        EXPECT_TRUE(b.sync(server).ok());
        EXPECT_EQ(hasGroup(a, "Work"), back);
        EXPECT_EQ(a.titles(), c.kept);
        EXPECT_EQ(hasGroup(b, "Work"), back);
    }
}

// The deletion of a group cut off after any number of requests, with the sync files as the pass
// left them or as they were before it (killed before writing them): a task the phone edits
// afterwards comes back, and nothing is doubled.
TEST(SyncPass, AGroupDeletionCutOffAnywhereLosesNoEdit)
{
    for (int calls = 0; calls < 10; ++calls) {
        for (const bool filesBefore : {false, true}) {
            SCOPED_TRACE(std::to_string(calls) + (filesBefore ? " requests, files before" : " requests"));
            FakeServer server;
            Device a;
            a.add("one");
            a.add("two");
            a.add("three");
            ASSERT_TRUE(a.sync(server).ok());
            ASSERT_TRUE(a.account.removeGroup("Work"));
            const std::string statePath = a.account.path() + "/Sync.state";
            const auto stateBefore = test::fileBytes(statePath);
            server.callsUntilDown = calls;
            a.sync(server);
            server.down = false;
            server.callsUntilDown = -1;
            if (filesBefore) {
                std::ofstream(statePath, std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(stateBefore.data()), // NOLINT: bytes of a file
                           static_cast<std::streamsize>(stateBefore.size()));
            }
            const std::string href = hrefOf(server, "two");
            if (!href.empty()) {
                server.edit(href, [](ical::VTodo& t) { t.summary = "two (phone)"; });
            }
            for (int pass = 0; pass < 2; ++pass) {
                const PassSummary summary = a.sync(server);
                EXPECT_TRUE(summary.ok()) << summary.errors.front();
            }
            const std::multiset<std::string> kept =
                href.empty() ? std::multiset<std::string>{} : std::multiset<std::string>{"two (phone)"};
            EXPECT_EQ(a.titles(), kept);
            EXPECT_EQ(serverTitles(server), kept);
        }
    }
}

TEST(SyncPass, WhiteSpaceAServerStripsIsNoEdit)
{
    FakeServer server;
    server.takesWholeCalendars = true;
    // As Radicale stores a whole calendar: white space at the ends and bare carriage returns go.
    const auto strip = [](std::string& text) {
        text = ical::comparableText(text);
    };
    server.onStore = [&](ical::VTodo& todo) {
        strip(todo.summary);
        strip(todo.description);
        return false;
    };
    Device a;
    for (const char* text : {" leading", "trailing ", "bare\rreturn", "\r\n both \r\n", "tab\t"}) {
        const std::uint32_t id = a.add(text);
        model::CToDoItem item;
        ASSERT_TRUE(a.account.getItem("Work", id, item));
        item.message = text;
        a.account.storeItem("Work", id, item);
    }
    const std::multiset<std::string> before = a.titles();
    for (int pass = 0; pass < 2; ++pass) {
        const PassSummary summary = a.sync(server);
        EXPECT_EQ(summary.conflicts, 0U) << pass;
        EXPECT_EQ(summary.received, 0U) << pass;
    }
    EXPECT_EQ(a.titles(), before) << "nothing here is rewritten either";
    Device b;
    EXPECT_EQ(b.sync(server).conflicts, 0U);
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
}

model::CToDoItem itemTitled(Device& device, const std::string& title)
{
    model::CToDoItem item;
    EXPECT_TRUE(device.account.getItem("Work", device.idOf(title), item)) << title;
    return item;
}

TEST(SyncPass, OwnFieldsTravelAndSurviveAnotherProgramsEdit)
{
    FakeServer server;
    Device a;
    Device b;
    model::CToDoItem item = a.account.makeItem();
    item.title = "water plants";
    item.reminder.dueTime = 1'900'000'000;
    item.reminder.enabled = true;
    item.reminder.email = true;
    item.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
    item.backgroundColour = 0x00336699;
    a.account.addItem("Work", item);
    a.sync(server);
    b.sync(server);
    const auto ours = [](const model::CToDoItem& i) {
        return std::tuple(i.reminder.email, i.reminder.repeat, i.backgroundColour);
    };
    EXPECT_EQ(ours(itemTitled(b, "water plants")), ours(item)) << "device A to device B";

    // A program that knows nothing of our property renames the task and drops it.
    const std::string href = hrefOf(server, "water plants");
    server.edit(href, [](ical::VTodo& t) {
        t.summary = "water the plants";
        t.own.clear();
    });
    EXPECT_EQ(a.sync(server).received, 1U);
    EXPECT_EQ(ours(itemTitled(a, "water the plants")), ours(item)) << "kept through the other program's edit";
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");

    model::CToDoItem changed = itemTitled(b, "water plants");
    changed.reminder.email = false;
    b.account.storeItem("Work", changed.id, changed);
    const PassSummary fromB = b.sync(server);
    EXPECT_EQ(fromB.conflicts, 1U) << "both changed it: the server's version wins, B's is kept as a copy";
    a.sync(server);
    EXPECT_FALSE(itemTitled(a, "water plants (conflict copy)").reminder.email);
    EXPECT_TRUE(itemTitled(a, "water the plants").reminder.email);
}

TEST(SyncPass, ARepeatingTaskDoneHereMovesOnEverywhere)
{
    constexpr Time Due = 1'900'000'000;
    constexpr Time Week = 7 * 86400;
    FakeServer server;
    // As the server's copy is written, a done repeating task moves on to its next occurrence.
    server.onStore = [](ical::VTodo& todo) {
        if (!todo.completed || todo.repeat == 0 || !todo.due) {
            return false;
        }
        todo.completed = false;
        *todo.due += Week;
        return true;
    };
    Device a;
    model::CToDoItem item = a.account.makeItem();
    item.title = "bins out";
    item.reminder.dueTime = Due;
    item.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
    const std::uint32_t id = a.account.addItem("Work", item);
    a.sync(server);
    ASSERT_TRUE(a.account.getItem("Work", id, item));
    item.done = true;
    a.account.storeItem("Work", id, item);
    const PassSummary summary = a.sync(server);
    EXPECT_EQ(summary.conflicts, 0U);
    const model::CToDoItem moved = itemTitled(a, "bins out");
    EXPECT_FALSE(moved.done);
    EXPECT_EQ(moved.reminder.dueTime, Due + Week);
    EXPECT_EQ(serverTitles(server), std::multiset<std::string>{"bins out"});
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
}

TEST(SyncPass, AStateFromBeforeOwnFieldsTravelledMakesNoConflicts)
{
    FakeServer server;
    Device a;
    a.add("one");
    a.add("two");
    a.sync(server);
    // The digests of own fields were not kept then: lines of five fields.
    const std::filesystem::path state = std::filesystem::path(a.account.path()) / "Sync.state";
    std::ifstream in(state);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("R\t", 0) == 0) {
            line = line.substr(0, line.rfind('\t'));
        }
        text += line + "\n";
    }
    in.close();
    std::ofstream(state) << text;
    server.edit(hrefOf(server, "one"), [](ical::VTodo& t) { t.own.clear(); });
    const PassSummary summary = a.sync(server);
    EXPECT_EQ(summary.conflicts, 0U);
    EXPECT_TRUE(summary.ok());
    EXPECT_EQ(a.sync(server).line(), "sync: 0 sent, 0 received, 0 deleted, 0 conflicts");
}

} // namespace
} // namespace quorvalen::sync
