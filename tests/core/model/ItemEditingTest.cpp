/*
 * Checks that editing, moving and deleting items through the account keeps everything attached to
 * them in step. The account changes the group, and the QuickList, the reminder queue and the
 * recorded events are then compared with what the item says. An edit that names another group
 * becomes a move, which gives the item a new id and so has to renew its entries under the new
 * reference. Group names are matched without regard to case, and results carry the name as the
 * account holds it.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

using test::ItemBuilder;

constexpr Time Tomorrow = 1'800'000'000;

// Work holds "report" (id 1, note open, in the QuickList, reminder on) and "mail" (id 2);
// Home holds "dishes" (id 1).
class ItemEditing : public test::AccountFixture
{
protected:
    // The checks at the end prove that opening the account fills the reminder queue and the
    // QuickList from the item's own flags. The tests rely on both entries being there.
    void SetUp() override
    {
        makeAccount("Acc",
                    {{"Work",
                      {ItemBuilder().id(1).title("report").noteShown().quickList().due(Tomorrow).reminder(),
                       ItemBuilder().id(2).title("mail")}},
                     {"Home", {ItemBuilder().id(1).title("dishes")}}});
        ASSERT_EQ(open("Acc"), OpenResult::Opened);
        ASSERT_TRUE(reminderQueue.holds("Work", 1));
        ASSERT_TRUE(quickList.contains("Work", 1));
    }

    // Uses EXPECT because an ASSERT can only return from a function without a result. For a
    // missing item the failure is recorded and a default item comes back.
    [[nodiscard]] CToDoItem stored(const std::string& group, std::uint32_t id) const
    {
        CToDoItem item;
        EXPECT_TRUE(account->getItem(group, id, item));
        return item;
    }
};

TEST_F(ItemEditing, EditInPlaceBringsNoteQuickListAndReminderInLine)
{
    // Starts from the stored item, so its id and untouched fields stay right and the whole item
    // can be compared after the edit.
    CToDoItem edited = stored("Work", 2);
    edited.title = "mail the team";
    edited.inQuickList = true;
    edited.noteShown = true;
    edited.reminder.enabled = true;
    edited.reminder.dueTime = Tomorrow;

    // "WORK" names the group the item is already in, so this is an edit in place: the id stays 2.
    // Comparing the names exactly would turn it into a move.
    const std::optional<ItemRef> where = account->modifyItem("Work", 2, edited, "WORK");
    ASSERT_TRUE(where);
    EXPECT_EQ(where->group, "Work");
    EXPECT_EQ(where->id, 2U);
    EXPECT_EQ(stored("Work", 2), edited);
    EXPECT_TRUE(quickList.contains("Work", 2));
    EXPECT_TRUE(reminderQueue.holds("Work", 2));
    EXPECT_TRUE(account->group("Work")->isChanged());
    // The views refresh what they show of it: everything may have changed.
    EXPECT_EQ(events.changesOf("Work", 2), ItemChanges::everything());

    // And everything off again.
    edited.inQuickList = false;
    edited.noteShown = false;
    edited.reminder.enabled = false;
    // Switching the flags off must remove the entries, or the QuickList and the queue would still
    // refer to an item that no longer asks for them.
    ASSERT_TRUE(account->modifyItem("Work", 2, edited, "Work"));
    EXPECT_FALSE(quickList.contains("Work", 2));
    EXPECT_FALSE(reminderQueue.holds("Work", 2));
}

TEST_F(ItemEditing, EditOfAQueuedReminderUpdatesIt)
{
    CToDoItem edited = stored("Work", 1);
    edited.reminder.dueTime = Tomorrow + 3600;
    ASSERT_TRUE(account->modifyItem("Work", 1, edited, "Work"));
    ASSERT_TRUE(reminderQueue.lookup("Work", 1));
    // The queue has to take over the later time. With the old one the reminder would come an hour,
    // 3600 seconds, too early.
    EXPECT_EQ(reminderQueue.lookup("Work", 1)->dueTime, Tomorrow + 3600);
}

TEST_F(ItemEditing, ChoosingAnotherGroupMovesTheItemWithEverythingAttached)
{
    // A full QuickList: the moved item must still find its place.
    for (std::uint32_t id = 100; quickList.size() < CQuickList::Capacity; ++id) {
        // Work/1 already has a place, so these entries take only the remaining ones. They need not
        // exist as items in the account.
        quickList.add("Elsewhere", id);
    }
    CToDoItem edited = stored("Work", 1);
    edited.title = "report, at home";

    // Drops the events so far, so the list compared at the end holds only those of the move.
    events.clear();
    const std::optional<ItemRef> where = account->modifyItem("Work", 1, edited, "home");
    ASSERT_TRUE(where);
    EXPECT_EQ(where->group, "Home");
    // "dishes" has id 1 in Home, so the moved item becomes 2. Its old id would have clashed.
    EXPECT_EQ(where->id, 2U); // a new id in the new group
    EXPECT_EQ(stored("Home", 2).title, "report, at home");
    CToDoItem gone;
    EXPECT_FALSE(account->getItem("Work", 1, gone));

    EXPECT_FALSE(quickList.contains("Work", 1));
    EXPECT_TRUE(quickList.contains("Home", 2));
    EXPECT_TRUE(stored("Home", 2).noteShown);
    EXPECT_FALSE(reminderQueue.holds("Work", 1));
    EXPECT_TRUE(reminderQueue.holds("Home", 2));
    // The old place goes first, so a full QuickList has room for the new one.
    EXPECT_EQ(events.events, (std::vector<std::string>{"items- Work/1", "items+ Home/2"}));
}

TEST_F(ItemEditing, NothingHappensForAnItemThatIsGone)
{
    const CToDoItem edited = stored("Work", 2);
    EXPECT_FALSE(account->modifyItem("Work", 99, edited, "Home"));
    EXPECT_FALSE(account->modifyItem("Nowhere", 2, edited, "Home"));
    // Id 0 is given to no item, so it can stand for failure here.
    EXPECT_EQ(account->moveItem("Work", 99, "Home", edited), 0U);
    // An unknown target group must be noticed before the item leaves its old one. Work still has
    // both items below.
    EXPECT_EQ(account->moveItem("Work", 2, "Nowhere", edited), 0U);
    EXPECT_EQ(account->group("Work")->size(), 2U);
    EXPECT_EQ(account->group("Home")->size(), 1U);
}

TEST_F(ItemEditing, DeleteAllItemsEmptiesTheGroupButKeepsIt)
{
    const std::uint32_t added = account->addItem("Work", ItemBuilder().title("three"));
    events.clear();
    ASSERT_TRUE(account->deleteAllItems("work"));
    // The deletion is reported as one event that lists every item, not as one event per item.
    EXPECT_EQ(events.events, std::vector<std::string>{"items- Work/1 Work/2 Work/" + std::to_string(added)});
    ASSERT_NE(account->group("Work"), nullptr);
    EXPECT_EQ(account->group("Work")->size(), 0U);
    EXPECT_FALSE(reminderQueue.holds("Work", 1));
    EXPECT_FALSE(quickList.contains("Work", 1));
    EXPECT_EQ(account->group("Home")->size(), 1U);

    // The next save rewrites the file empty.
    ASSERT_TRUE(account->save(CurrentFormatTag));
    restart();
    // The account is opened again so that the size comes from the file. An emptied group that was
    // not saved would bring its old items back.
    ASSERT_EQ(open("Acc"), OpenResult::Opened);
    EXPECT_EQ(account->group("Work")->size(), 0U);
    EXPECT_FALSE(account->deleteAllItems("Nowhere"));
}

TEST_F(ItemEditing, MakeItemAndNoteUsesTheSelectedGroupOrANewOne)
{
    settings.set<settings::Setting::HasDoBy>(false);
    settings.set<settings::Setting::QuickList>(true);
    // The settings steer the new item: no due date, in the QuickList, and no note. Only the last
    // is overruled, because a note is what was asked for.
    settings.set<settings::Setting::ShowNote>(false); // the note shows all the same
    const std::optional<ItemRef> inWork = account->addItemAndNote("work");
    ASSERT_TRUE(inWork);
    EXPECT_EQ(inWork->group, "Work");
    const CToDoItem made = stored("Work", inWork->id);
    EXPECT_EQ(made.title, "To Do");
    EXPECT_EQ(made.created, clock.now());
    EXPECT_FALSE(made.hasDueDate());
    EXPECT_TRUE(made.noteShown);
    EXPECT_TRUE(quickList.contains("Work", inWork->id));

    settings.set<settings::Setting::HasDoBy>(true);
    // Takes the name a new group would get, so the call below has to add a number and ends up with
    // "Things To Do1".
    account->addGroup("Things To Do");
    // An empty name means no group is selected, so one is made for the item.
    const std::optional<ItemRef> elsewhere = account->addItemAndNote("");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->group, "Things To Do1");
    EXPECT_EQ(stored("Things To Do1", elsewhere->id).reminder.dueTime, clock.now());
}

TEST_F(ItemEditing, CopyLookReachesEveryShownNoteInOneChange)
{
    // Two notes are now shown, Work/1 from the setup and Home/1. The source, Work/2, is hidden, so
    // it must not be among the changed items.
    account->setNoteVisibility("Home", 1, true);
    CToDoItem look = stored("Work", 2);
    look.backgroundColour = rgb(255, 0, 0);
    look.textColour = rgb(255, 255, 255);
    look.noteFont.weight = 700;
    account->storeItem("Work", 2, look);
    events.clear();
    ASSERT_TRUE(account->copyLookToVisibleNotes("Work", 2));
    // Both groups are covered by a single event, so a view has one change to handle and not one
    // per note.
    EXPECT_EQ(events.events, std::vector<std::string>{"items~ Work/1 Home/1"});
    for (const auto& [group, id] : {std::pair{"Work", 1U}, std::pair{"Home", 1U}}) {
        const CToDoItem item = stored(group, id);
        EXPECT_EQ(item.backgroundColour, look.backgroundColour);
        EXPECT_EQ(item.textColour, look.textColour);
        EXPECT_EQ(item.noteFont, look.noteFont);
    }
    EXPECT_FALSE(account->copyLookToVisibleNotes("Work", 99));
}

} // namespace
} // namespace quorvalen::model
