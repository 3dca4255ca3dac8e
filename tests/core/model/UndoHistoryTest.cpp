/*
 * Exercises the undo history by changing an open account and then comparing copies of its groups
 * taken before and after. The fixture opens a small account and gives it to a history, so the
 * tests call the account's own methods and the history turns those calls into steps. Undo and redo
 * then act on the account itself, and the quick list, reminder queue and event log show whether
 * its listeners heard of it. The history is created after the account is open and destroyed while
 * the account still exists.
 */
#include "core/model/UndoHistory.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {

// Failures show which item differs and how.
void PrintTo(const CToDoItem& item, std::ostream* out)
{
    *out << "{id " << item.id << " '" << item.title << "' msg '" << item.message << "' prio " << item.priority
         << " done " << item.done << " quick " << item.inQuickList << " note " << item.noteShown << " at "
         << item.noteRect.left << ',' << item.noteRect.top << " look " << item.backgroundColour << '/'
         << item.textColour << " due " << item.reminder.dueTime << " rem " << item.reminder.enabled << '}';
}

namespace {

using test::ItemBuilder;

constexpr Time DueSoon = 1'800'000'000;

struct GroupState
{
    std::string name;
    std::vector<CToDoItem> items;
    // Compares the name and then the items in order, so an item that comes back at another
    // position in its group counts as a difference.
    bool operator==(const GroupState&) const = default;
};

void PrintTo(const GroupState& group, std::ostream* out)
{
    *out << group.name << ':';
    for (const CToDoItem& item : group.items) {
        *out << ' ';
        model::PrintTo(item, out);
    }
}

struct UndoCase
{
    std::string name; // what Undo offers
    // May leave more than one step behind; the newest one must carry the name above.
    std::function<void(CToDoAccount&)> change;
};

// Work: "report" (note shown at 40,50, QuickList, reminder on), "mail", "call"; Home: "dishes".
class UndoHistoryTest : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        makeAccount("Acc",
                    {{"Work",
                      {ItemBuilder()
                           .id(1)
                           .title("report")
                           .noteShown()
                           .noteRect({40, 50, 240, 250})
                           .quickList()
                           .due(DueSoon)
                           .reminder(),
                       ItemBuilder().id(2).title("mail").message("to the team"),
                       ItemBuilder().id(3).title("call").due(DueSoon + 60)}},
                     {"Home", {ItemBuilder().id(1).title("dishes")}}});
        // A failure here ends SetUp before a history exists, and GoogleTest then skips the test
        // body. TearDown still runs, where resetting an empty pointer does no harm.
        ASSERT_EQ(open("Acc"), OpenResult::Opened);
        history = std::make_unique<CUndoHistory>(*account);
    }
    void TearDown() override { history.reset(); }

    // Copies names and items out of the account, so a result stays as it was while the account
    // changes. It leaves out the changed marks, the quick list and the reminder queue, which other
    // tests here ask for directly.
    [[nodiscard]] std::vector<GroupState> state() const
    {
        std::vector<GroupState> groups;
        for (const CToDoGroup& group : account->groups()) {
            groups.push_back({group.name(), group.items()});
        }
        return groups;
    }

    std::unique_ptr<CUndoHistory> history;
};

// Each case runs change, undo, redo and undo again on the same account. The last undo matters to
// the next case, which starts from whatever this one leaves.
TEST_F(UndoHistoryTest, EveryKindOfChangeIsTakenBackAndMadeAgainExactly)
{
    const std::vector<UndoCase> cases = {
        {"Add Item",
         [](CToDoAccount& a) {
             a.addItem("Work", ItemBuilder().title("new").noteShown());
         }},
        {"Delete Item",
         [](CToDoAccount& a) {
             a.deleteItem("Work", 1);
         }},
        {"Delete Items",
         [](CToDoAccount& a) {
             // Ids are unique only within a group: both groups have an item 1. The list mixes the
             // groups and is not in id order, so undo has to put each item back in its own group
             // and place.
             a.deleteItems({{"Work", 2}, {"Home", 1}, {"Work", 1}});
         }},
        {"Edit Item",
         [](CToDoAccount& a) {
             CToDoItem item;
             a.getItem("Work", 2, item);
             item.title = "mail everyone";
             item.priority = 3;
             item.reminder.dueTime = DueSoon;
             item.backgroundColour = 0x00FF0000;
             // The target group is the item's own, which makes this an edit; the next case passes
             // another group to the same method and must be named a move.
             a.modifyItem("Work", 2, item, "Work");
         }},
        {"Move Item",
         [](CToDoAccount& a) {
             CToDoItem item;
             a.getItem("Work", 1, item);
             item.title = "report at home";
             a.modifyItem("Work", 1, item, "Home");
         }},
        {"Move Item",
         [](CToDoAccount& a) {
             CToDoItem item;
             a.getItem("Work", 2, item);
             a.moveItem("Work", 2, "Home", item);
         }},
        {"Rename Item",
         [](CToDoAccount& a) {
             a.setTitle("Work", 3, "call back");
         }},
        {"Task Completed",
         [](CToDoAccount& a) {
             a.setDone("Work", 1, true);
         }},
        {"Postpone",
         [](CToDoAccount& a) {
             // Item 3 is due at DueSoon + 60, so this sets it 86,340 seconds later.
             a.setDueTime("Work", 3, DueSoon + 86'400);
         }},
        {"Add to Quick List",
         [](CToDoAccount& a) {
             a.addToQuickList("Work", 2);
         }},
        {"Remove From Quick List",
         [](CToDoAccount& a) {
             a.removeFromQuickList("Work", 1);
         }},
        {"Show Note",
         [](CToDoAccount& a) {
             a.setNoteVisibility("Work", 2, true);
         }},
        {"Hide Note",
         [](CToDoAccount& a) {
             a.setNoteVisibility("Work", 1, false);
         }},
        {"Show Group Notes",
         [](CToDoAccount& a) {
             // Only the note of item 1 is shown at the start, so showing changes items 2 and 3,
             // while hiding in the next case changes item 1 alone.
             a.showGroupNotes("Work", true);
         }},
        {"Hide Group Notes",
         [](CToDoAccount& a) {
             a.showGroupNotes("Work", false);
         }},
        {"Copy Look To All Visible",
         [](CToDoAccount& a) {
             CToDoItem item;
             a.getItem("Work", 2, item);
             item.backgroundColour = 0x0000FF00;
             item.noteShown = true;
             a.storeItem("Work", 2, item); // a step of its own, undone first below
             // Item 1 has the other visible note, so there is a note for the look to be copied to.
             a.copyLookToVisibleNotes("Work", 2);
         }},
        {"Add Group",
         [](CToDoAccount& a) {
             a.addGroup("Errands");
         }},
        {"Remove Group",
         [](CToDoAccount& a) {
             a.removeGroup("Work");
         }},
        {"Rename Group",
         [](CToDoAccount& a) {
             a.renameGroup("Work", "Office");
         }},
        {"Delete All Items In Group",
         [](CToDoAccount& a) {
             a.deleteAllItems("Work");
         }},
        {"Make Item And Note",
         [](CToDoAccount& a) {
             // No group has this name, yet the call must still change the account, and undo must
             // take back whatever it made.
             a.addItemAndNote("no such group");
         }},
        {"Import Items",
         [](CToDoAccount& a) {
             // Stays open until the lambda returns, so the four edits below come under its name
             // and the history offers "Import Items" instead of "Add Item".
             const CToDoAccount::EditScope step(a, editnames::ImportItems);
             a.addGroup("Imported");
             a.addItem("Imported", ItemBuilder().title("one"));
             a.addItem("Imported", ItemBuilder().title("two"));
             a.addItem("Home", ItemBuilder().title("three"));
         }},
    };
    for (const UndoCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops what earlier cases left, so that the loops below count and undo the steps of this
        // case alone.
        history->clear();
        const std::vector<GroupState> before = state();
        test.change(*account);
        const std::vector<GroupState> after = state();
        // Without a real change, the comparisons after undo and redo would pass while proving
        // nothing.
        ASSERT_NE(after, before);
        ASSERT_EQ(history->undoName(), test.name);

        // Counted because a change may take several steps; redo must be called just as often to
        // get back to the state after it.
        std::size_t steps = 0;
        while (history->canUndo()) {
            ASSERT_EQ(history->undo(), UndoOutcome::Done);
            ++steps;
        }
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(history->canUndo());
        for (std::size_t n = 0; n < steps; ++n) {
            ASSERT_EQ(history->redo(), UndoOutcome::Done);
        }
        EXPECT_EQ(state(), after);
        // Takes the redone steps back as well, which restores the account for the next case and
        // shows that a redone step can be undone again.
        while (history->canUndo()) {
            history->undo();
        }
        ASSERT_EQ(state(), before);
    }
}

TEST_F(UndoHistoryTest, TakenBackDeleteComesBackEverywhere)
{
    ASSERT_TRUE(account->deleteItem("Work", 1));
    ASSERT_FALSE(quickList.contains("Work", 1));
    ASSERT_FALSE(reminderQueue.holds("Work", 1));
    // Forgets the events of the delete, so an "items+" seen below can only come from the undo.
    events.clear();

    ASSERT_EQ(history->undo(), UndoOutcome::Done);
    EXPECT_TRUE(events.saw("items+ Work/1"));
    EXPECT_TRUE(quickList.contains("Work", 1));
    EXPECT_TRUE(reminderQueue.holds("Work", 1));
    EXPECT_TRUE(account->group("Work")->isChanged());
    EXPECT_EQ(history->redoName(), "Delete Item");

    ASSERT_EQ(history->redo(), UndoOutcome::Done);
    EXPECT_FALSE(quickList.contains("Work", 1));
    EXPECT_FALSE(reminderQueue.holds("Work", 1));
}

TEST_F(UndoHistoryTest, UnrecordedChangesAreNoStepsAndSurviveAnUndo)
{
    // Of the four changes here, this title is the one that counts as a step. Message and note
    // position are not recorded by their own methods, and the due time is not because of the scope
    // around it.
    account->setTitle("Work", 2, "mail all");
    account->setMessage("Work", 2, "typed in the preview");
    account->setNoteRect("Work", 2, {1, 2, 3, 4});
    {
        const CToDoAccount::UnrecordedScope byItself(*account);
        account->setDueTime("Work", 3, DueSoon + 7 * 86'400); // a reminder moving on
    }
    ASSERT_EQ(history->undoCount(), 1U);

    ASSERT_EQ(history->undo(), UndoOutcome::Done);
    CToDoItem item;
    ASSERT_TRUE(account->getItem("Work", 2, item));
    // Undo puts back the title alone. Restoring the whole item as it was before the step would
    // also lose the message and position set afterwards.
    EXPECT_EQ(item.title, "mail");
    EXPECT_EQ(item.message, "typed in the preview");
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(item.noteRect, (Rect{1, 2, 3, 4}));
}

TEST_F(UndoHistoryTest, AStepThatNoLongerFitsChangesNothingAndEmptiesTheHistory)
{
    // An older step that would still fit. It has to go too when the newer one fails, hence the
    // check that nothing can be undone afterwards.
    account->addGroup("Errands");
    // One step across two groups: with Home gone, its half can't be undone, so the half in Work
    // must not be either.
    account->deleteItems({{"Work", 2}, {"Home", 1}});
    {
        // A sync pass took the group away meanwhile.
        const CToDoAccount::UnrecordedScope byItself(*account);
        account->removeGroup("Home");
    }
    const std::vector<GroupState> before = state();
    EXPECT_EQ(history->undo(), UndoOutcome::NotPossible);
    EXPECT_EQ(state(), before); // the Work item did not come back alone
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
}

TEST_F(UndoHistoryTest, ACancelledStepLeavesTheAccountAsItWas)
{
    const std::vector<GroupState> before = state();
    {
        const CToDoAccount::EditScope step(*account, "Import Items");
        account->addGroup("Imported");
        account->addItems("Imported", {ItemBuilder().title("a"), ItemBuilder().title("b")});
        account->deleteItem("Work", 1);
        // Has to be called while the scope is still open. It takes back the new group, its two
        // items and the delete together, and leaves no step behind.
        ASSERT_TRUE(account->cancelOpenEdit());
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(history->canUndo());
    // The item's return must reach the listeners too, or its reminder would be lost although the
    // account looks right.
    EXPECT_TRUE(reminderQueue.holds("Work", 1));
}

TEST_F(UndoHistoryTest, KeepsTheLastHundredStepsAndANewChangeEndsRedo)
{
    // Step n turns "title n-1" into "title n". Of steps 0 to 104 the last hundred stay, 5 to 104,
    // so undoing them all ends at "title 4" and never gets back to "mail".
    for (int n = 0; n < 105; ++n) {
        account->setTitle("Work", 2, "title " + std::to_string(n));
    }
    EXPECT_EQ(history->undoCount(), CUndoHistory::DefaultLimit);
    for (std::size_t n = 0; n < CUndoHistory::DefaultLimit; ++n) {
        ASSERT_EQ(history->undo(), UndoOutcome::Done);
    }
    EXPECT_EQ(history->undo(), UndoOutcome::Nothing);
    EXPECT_EQ(account->group("Work")->items()[1].title, "title 4");

    // A hundred steps could be redone at this point; one new change must discard them, since they
    // no longer follow from the account's state.
    account->setDone("Work", 2, true);
    EXPECT_FALSE(history->canRedo());
    EXPECT_EQ(history->undoName(), "Task Completed");
}

TEST_F(UndoHistoryTest, LargeStepsMakeRoomByDroppingTheOldest)
{
    // The first history goes before the second is made, so the account is never given two at once.
    // The last argument limits the changes kept over all steps, here to 4.
    history.reset();
    history = std::make_unique<CUndoHistory>(*account, CUndoHistory::DefaultLimit, 4);
    account->setTitle("Work", 2, "first");                                    // 1 change
    account->addItems("Home", {ItemBuilder(), ItemBuilder(), ItemBuilder()}); // 3 changes
    EXPECT_EQ(history->undoCount(), 2U);
    // The two steps before fill the limit exactly, 1 + 3 = 4. With these three it would be 7;
    // dropping the oldest leaves 6, still too many, so the second goes as well.
    account->deleteAllItems("Work"); // 3 changes: the two before go
    EXPECT_EQ(history->undoCount(), 1U);
    // Six changes exceed the limit of 4 even after the step before is dropped. The newest step is
    // kept regardless, so the latest change can still be undone.
    account->addItems("Home", std::vector<CToDoItem>(6, ItemBuilder().build())); // alone over the limit: kept
    EXPECT_EQ(history->undoCount(), 1U);
    EXPECT_EQ(history->undo(), UndoOutcome::Done);
}

TEST_F(UndoHistoryTest, OutlivesSavesButNotTheAccount)
{
    account->deleteAllItems("Work");
    account->autoSave();
    // The save has cleared the mark, so the one found after the undo was set by the undo.
    ASSERT_FALSE(account->group("Work")->isChanged());
    ASSERT_EQ(history->undo(), UndoOutcome::Done);
    EXPECT_EQ(account->group("Work")->size(), 3U);
    EXPECT_TRUE(account->group("Work")->isChanged()); // the next save writes them back

    // Gives the history a fresh step, so that closing the account has something to clear.
    account->removeGroup("Home");
    account->closeAccount();
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
}

TEST_F(UndoHistoryTest, WithoutARecorderNothingIsKept)
{
    // The account must work with no history attached, and one attached later starts empty instead
    // of learning of the earlier delete.
    history.reset();
    account->deleteItem("Work", 1);
    history = std::make_unique<CUndoHistory>(*account);
    EXPECT_FALSE(history->canUndo());
}

} // namespace
} // namespace quorvalen::model
