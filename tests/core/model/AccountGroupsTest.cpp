/*
 * Checks what adding, renaming and removing groups and items does to the files of an open account
 * and to what hangs on them: the reminder queue, the quick list, the announced events and the
 * messages shown. The fixtures write an account to disk, open it and act through it, then compare
 * the folder listing and the recorded events and prompts. Ids are counted separately in each
 * group, so a test's expected ids depend on the items its fixture made. The second fixture
 * shortens a group file before opening, and its tests follow the damaged bytes through saving and
 * renaming.
 */
#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/DamagedGroups.h"
#include "core/model/Messages.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::fileBytes;
using test::folderEntries;
using test::ItemBuilder;

class AccountGroups : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        makeAccount("Home",
                    {{"Work", {ItemBuilder().title("report").noteShown(), ItemBuilder().title("mail")}},
                     {"Home", {ItemBuilder().title("dishes")}}});
        ASSERT_EQ(open("Home"), OpenResult::Opened);
    }

    // The complete listing of the account folder, so a temporary or old file left behind fails a
    // comparison as surely as a missing one.
    [[nodiscard]] std::vector<std::string> accountFiles() const { return folderEntries(accountFolder("Home")); }
    // Groups come in the order the folder lists their files.
    [[nodiscard]] std::vector<std::string> sortedGroupNames() const
    {
        std::vector<std::string> names = account->groupNames();
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AccountGroups, AddGroupRefusesNamesInUseWhateverTheCase)
{
    ASSERT_TRUE(account->addGroup("Äpfel"));
    // A new group counts as changed, which is what makes the save at the end of this test write
    // its file.
    EXPECT_TRUE(account->group("Äpfel")->isChanged());
    EXPECT_EQ(events.events.back(), "group+ Äpfel");
    // Upper and lower case are matched beyond ASCII: "äpfel" and "ÄPFEL" both collide with
    // "Äpfel".
    for (const std::string name : {"WORK", "work", "äpfel", "ÄPFEL"}) {
        SCOPED_TRACE(name);
        prompts.messages.clear();
        EXPECT_FALSE(account->addGroup(name));
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages[0].first, messages::GroupNameUsed);
        EXPECT_EQ(prompts.messages[0].second, MessageIcon::Warning);
    }
    // Two groups from the fixture and "Äpfel"; the four refused names added nothing.
    EXPECT_EQ(account->groups().size(), 3U);
    ASSERT_TRUE(account->save(CurrentFormatTag));
    EXPECT_TRUE(std::filesystem::exists(groupFile("Home", "Äpfel")));
}

TEST_F(AccountGroups, AddGroupRefusesNamesThatLeaveTheFolder)
{
    // Blank names, the two dot names, separators of both kinds, a control character and a name
    // that is too long. With ".grp.tmp" behind them, 248 characters make a file name of 256.
    const std::vector<std::string> names = {
        "", "   ", ".", "..", "../Escape", "a/b", "a\\b", "tab\t", std::string(248, 'x')};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        prompts.messages.clear();
        EXPECT_FALSE(account->addGroup(name));
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages[0].first, messages::UnusableName);
    }
    ASSERT_TRUE(account->save(CurrentFormatTag));
    // "../Escape" would have put its file next to the account folder, so the parent folder is
    // listed as well as the account's own.
    EXPECT_EQ(folderEntries(dataDir.path()), std::vector<std::string>{"Home"});
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp", "Work.grp"}));
}

TEST_F(AccountGroups, RenameToAnotherNameMovesTheFile)
{
    // The group's name is not part of the file's content, so the bytes must be the same under the
    // new name.
    const Bytes before = fileBytes(groupFile("Home", "Work"));
    ASSERT_TRUE(account->renameGroup("work", "Jobs"));
    EXPECT_EQ(sortedGroupNames(), (std::vector<std::string>{"Home", "Jobs"}));
    EXPECT_EQ(account->findGroup("Work"), -1);
    EXPECT_EQ(account->group("Jobs")->items().size(), 2U);
    EXPECT_FALSE(account->group("Jobs")->isChanged()); // saved at once
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp", "Jobs.grp"}));
    EXPECT_EQ(fileBytes(groupFile("Home", "Jobs")), before);
}

TEST_F(AccountGroups, RenameThatOnlyChangesLetterCaseKeepsOneFile)
{
    // The new name matches a name in use, but it is the group's own, so the check for duplicates
    // has to leave out the group being renamed.
    ASSERT_TRUE(account->renameGroup("Work", "WORK"));
    EXPECT_EQ(account->group("work")->name(), "WORK");
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp", "WORK.grp"}));
    ASSERT_TRUE(account->renameGroup("WORK", "WORK")); // the same name: nothing moves
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp", "WORK.grp"}));
}

TEST_F(AccountGroups, RenameOntoAnotherGroupsNameIsRefused)
{
    const Bytes work = fileBytes(groupFile("Home", "Work"));
    const Bytes home = fileBytes(groupFile("Home", "Home"));
    EXPECT_FALSE(account->renameGroup("Work", "HOME"));
    // Compared before the next two calls, so the list holds the message of the first refusal
    // alone.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(messages::GroupNameUsed)});
    EXPECT_FALSE(account->renameGroup("Work", "../Home"));
    EXPECT_FALSE(account->renameGroup("Nothing", "Else"));
    EXPECT_EQ(sortedGroupNames(), (std::vector<std::string>{"Home", "Work"}));
    // Had the rename gone through, Work's items would have replaced the content of Home.grp, so
    // both files are compared byte for byte.
    EXPECT_EQ(fileBytes(groupFile("Home", "Work")), work);
    EXPECT_EQ(fileBytes(groupFile("Home", "Home")), home);
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp", "Work.grp"}));
}

TEST_F(AccountGroups, RenameKeepsRemindersQuickListAndNotesOnTheItems)
{
    ASSERT_NE(account->addItem("Work", ItemBuilder().title("x").due(9000).reminder().quickList().noteShown()), 0U);
    ASSERT_TRUE(account->renameGroup("Work", "Jobs"));
    // Queue and quick list find an item by group name and id. Both have to move to the new name,
    // since an entry left under "Work" would point to a group that no longer exists.
    EXPECT_TRUE(reminderQueue.lookup("Jobs", 3));
    EXPECT_FALSE(reminderQueue.lookup("Work", 3));
    EXPECT_TRUE(quickList.contains("Jobs", 3));
    EXPECT_FALSE(quickList.contains("Work", 3));
    EXPECT_EQ(events.events.back(), "group Work>Jobs"); // what the notes follow
}

TEST_F(AccountGroups, RemoveGroupDeletesItsFileAndTakesItsEntriesAlong)
{
    ASSERT_NE(account->addItem("Work", ItemBuilder().due(9000).reminder().quickList()), 0U);
    // Asked for in capitals, but announced as "group- Work", with the name as the group stores it.
    ASSERT_TRUE(account->removeGroup("WORK"));
    EXPECT_EQ(account->findGroup("Work"), -1);
    EXPECT_EQ(events.events.back(), "group- Work");
    EXPECT_TRUE(reminderQueue.entries().empty());
    EXPECT_EQ(quickList.size(), 0U);
    EXPECT_EQ(accountFiles(), (std::vector<std::string>{"Home.acf", "Home.grp"}));
    EXPECT_FALSE(account->removeGroup("Work"));
}

TEST_F(AccountGroups, AddItemIsAnnouncedAndTheQueueAndQuickListFollowItsFlags)
{
    // The id 77 set on the builder is ignored: Home already holds item 1, so the new item gets 2.
    const std::uint32_t id =
        account->addItem("home", ItemBuilder().id(77).title("all").due(9000).reminder().quickList().noteShown());
    ASSERT_EQ(id, 2U);
    EXPECT_EQ(events.events.back(), "items+ Home/2");
    EXPECT_TRUE(quickList.contains("Home", 2));
    EXPECT_TRUE(reminderQueue.lookup("Home", 2));

    EXPECT_EQ(account->addItem("Home", ItemBuilder().title("none")), 3U);
    EXPECT_FALSE(quickList.contains("Home", 3));
    EXPECT_FALSE(reminderQueue.lookup("Home", 3));
    // Zero says that nothing was added. It cannot be mistaken for an item, because ids start at 1.
    EXPECT_EQ(account->addItem("Nowhere", ItemBuilder()), 0U);
}

// One row for setDone: the item's reminder, the new done state, the user's replies, and whether a
// question and a reminder must be there afterwards. Rows that expect no question have no reply
// ready.
struct DoneCase
{
    const char* what;
    bool reminder;
    bool done;
    std::deque<bool> answers;
    bool asked;
    bool reminderAfter;
};

TEST_F(AccountGroups, SetDoneOffersToRemoveTheReminder)
{
    const std::vector<DoneCase> cases = {
        {"yes removes the reminder", true, true, {true}, true, false},
        {"no keeps it", true, true, {false}, true, true},
        {"undone never asks", true, false, {}, false, true},
        {"no reminder, no question", false, true, {}, false, false},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t id = account->addItem("Work", ItemBuilder().due(9000).reminder(c.reminder));
        prompts.questions.clear();
        prompts.answers = c.answers;
        // Drops the announcement of the item just added, so that the exact comparison below sees
        // only what setDone sends.
        events.clear();
        ASSERT_TRUE(account->setDone("Work", id, c.done));
        CToDoItem item;
        ASSERT_TRUE(account->getItem("Work", id, item));
        EXPECT_EQ(item.done, c.done);
        EXPECT_EQ(item.reminder.enabled, c.reminderAfter);
        EXPECT_EQ(reminderQueue.lookup("Work", id).has_value(), c.reminderAfter);
        EXPECT_EQ(prompts.questions.size(), c.asked ? 1U : 0U);
        if (c.asked) {
            EXPECT_EQ(prompts.questions[0], messages::RemoveReminderQuestion);
        }
        // One announcement, naming the reminder when it went.
        EXPECT_EQ(events.events, std::vector<std::string>{"items~ Work/" + std::to_string(id)});
        // True for the first row only: the item had a reminder and lost it. An item that never had
        // one must not report a reminder change, although it has none afterwards either.
        EXPECT_EQ(events.changesOf("Work", id).has(ItemChange::Reminder), c.reminder && !c.reminderAfter);
    }
    EXPECT_FALSE(account->setDone("Work", 999, true));
}

TEST_F(AccountGroups, DeleteItemIsAnnouncedAndLeavesQueueAndQuickList)
{
    // The item has a reminder and a quick list mark so that both lists have something to lose.
    const std::uint32_t id = account->addItem("Work", ItemBuilder().due(9000).reminder().quickList().noteShown());
    ASSERT_TRUE(account->deleteItem("work", id));
    EXPECT_EQ(events.events.back(), "items- Work/" + std::to_string(id));
    EXPECT_FALSE(reminderQueue.lookup("Work", id));
    CToDoItem item;
    EXPECT_FALSE(account->getItem("Work", id, item));
    EXPECT_FALSE(quickList.contains("Work", id));
    // The id is gone after the first call, so deleting it again is refused, as is an unknown
    // group.
    EXPECT_FALSE(account->deleteItem("Work", id));
    EXPECT_FALSE(account->deleteItem("Nowhere", 1));
}

TEST_F(AccountGroups, QueriesAcrossGroups)
{
    account->addItem("Home", ItemBuilder().title("due").due(5000));
    std::vector<CToDoItem> items;
    std::vector<std::string> names;
    // The two vectors run in parallel: names[i] is the group of items[i]. The id alone would not
    // do, since Work and Home each have an item 1.
    account->allItems(items, names);
    // Two items of Work, one of Home and the one added here.
    EXPECT_EQ(items.size(), 4U);
    EXPECT_EQ(names.size(), 4U);
    for (std::size_t i = 0; i < items.size(); ++i) {
        CToDoItem stored;
        EXPECT_TRUE(account->getItem(names[i], items[i].id, stored));
        EXPECT_EQ(stored, items[i]);
    }
    // Emptied so that the counts below belong to the second query alone.
    items.clear();
    names.clear();
    account->itemsDue(4000, 6000, items, names);
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].title, "due");
    EXPECT_EQ(names, std::vector<std::string>{"Home"});
}

TEST_F(AccountGroups, ShowGroupNotesTogglesOnlyWhatDiffers)
{
    events.clear();
    // Only item 2 differs from what is asked for, so item 1 must not be announced.
    account->showGroupNotes("Work", true); // the report's note shows already
    EXPECT_EQ(events.events, std::vector<std::string>{"items~ Work/2"});
    // By now both notes show, so hiding them changes both items.
    account->showGroupNotes("work", false);
    EXPECT_EQ(events.events.back(), "items~ Work/1 Work/2"); // one batch
    for (const CToDoItem& item : account->itemsOfGroup("Work")) {
        EXPECT_FALSE(item.noteShown);
    }
}

// An account whose only group file has lost its last 10 bytes. Records stand one after another, so
// the cut falls in the second item, "lost", and leaves "kept" whole. The account must still open.
class DamagedGroup : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        makeAccount("Home", {{"Work", {ItemBuilder().title("kept"), ItemBuilder().title("lost")}}});
        const auto path = groupFile("Home", "Work");
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
        original = fileBytes(path);
        ASSERT_EQ(open("Home"), OpenResult::Opened);
    }

    // The file's bytes after the cut but before the account is opened, so that a write during
    // opening would show up as a difference.
    Bytes original;
};

TEST_F(DamagedGroup, ReadableItemsShowAndTheFileIsKeptBeforeItIsOverwritten)
{
    ASSERT_EQ(account->groupNames(), std::vector<std::string>{"Work"});
    const auto items = account->itemsOfGroup("Work");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].title, "kept");
    EXPECT_TRUE(account->damagedGroups().contains("Work"));

    // Writing here would replace the file with the one readable item and drop what remains of the
    // other.
    ASSERT_TRUE(account->save(CurrentFormatTag)); // unchanged: the file is left alone
    EXPECT_EQ(fileBytes(groupFile("Home", "Work")), original);

    ASSERT_TRUE(account->setTitle("Work", 1, "kept and changed"));
    ASSERT_TRUE(account->save(CurrentFormatTag));
    // The damaged bytes move aside under the file's full name plus ".damaged", and only then does
    // the readable content take the old name.
    EXPECT_EQ(fileBytes(accountFolder("Home") / "Work.grp.damaged"), original);
    EXPECT_EQ(fileBytes(groupFile("Home", "Work")), account->group("Work")->toBytes(CurrentFormatTag));
    EXPECT_TRUE(account->damagedGroups().empty());

    // The group is no longer listed as damaged, so this save writes it like any other and leaves
    // the copy from the first time alone.
    ASSERT_TRUE(account->setTitle("Work", 1, "again"));
    ASSERT_TRUE(account->save(CurrentFormatTag));
    EXPECT_EQ(folderEntries(accountFolder("Home")),
              (std::vector<std::string>{"Home.acf", "Work.grp", "Work.grp.damaged"}));
}

TEST_F(DamagedGroup, OpeningSaysOnceWhichGroupsWereDamaged)
{
    // These are the messages shown while the fixture opened the account.
    const std::vector<std::string> shown = messageTexts();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0], damagedGroupsMessage({"Work"}));
    EXPECT_NE(shown[0].find("'Work'"), std::string::npos);

    EXPECT_FALSE(damagedGroupsMessage({}));
    // The names are given as Work, Home and come out in alphabetical order.
    const std::string both = damagedGroupsMessage({"Work", "Home"}).value_or("");
    EXPECT_NE(both.find("'Home', 'Work'"), std::string::npos);
}

TEST_F(DamagedGroup, RenamingKeepsTheDamagedFile)
{
    // Renaming writes the readable items under the new name and takes the old file away, so the
    // damaged bytes have to be set aside first. They keep the old name, Work.grp.damaged.
    ASSERT_TRUE(account->renameGroup("Work", "Jobs"));
    EXPECT_EQ(fileBytes(accountFolder("Home") / "Work.grp.damaged"), original);
    EXPECT_EQ(folderEntries(accountFolder("Home")),
              (std::vector<std::string>{"Home.acf", "Jobs.grp", "Work.grp.damaged"}));
    EXPECT_EQ(account->itemsOfGroup("Jobs").size(), 1U);
}

} // namespace
} // namespace quorvalen::model
