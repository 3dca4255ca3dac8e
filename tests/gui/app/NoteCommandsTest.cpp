// The account's note commands from the main window: when each is enabled and what it does to the
// items and their notes.

#include "gui/app/NoteCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "AppFixture.h"
#include "gui/common/CommandIds.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/views/GroupView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

// Starts the program on an account with one note open and one closed, so that commands can be
// checked in both directions. The tests compare three places that have to agree: the stored item,
// the note window in the list and the state of the command.
class NoteCommandsTest : public AppFixture
{
protected:
    // "Home": Work with One (id 1, note shown) and Two (id 2).
    void startHome()
    {
        // Only One is marked as shown, so its note is expected to be open as soon as the program
        // has started, while Two begins without a window.
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().title("One").noteShown().noteRect({40, 60, 240, 220}).build(),
                       ItemBuilder().title("Two").build()}}});
        startWith("Home");
        activateMainFrame();
    }
    // Asks the running program each time, so it stays valid in a test that closes the program and
    // starts it again.
    [[nodiscard]] CNoteList& notes() const { return app->noteCommands().notes(); }
    // Returns a copy of the stored item: later changes do not show in it, and changing it does
    // nothing until it is stored. An unknown id fails the test but still returns a default item.
    [[nodiscard]] model::CToDoItem item(std::uint32_t id) const
    {
        model::CToDoItem found;
        EXPECT_TRUE(app->account().getItem("Work", id, found));
        return found;
    }
};

TEST_F(NoteCommandsTest, ShowHideAndAlwaysOnTopFollowTheSelectedItem)
{
    startHome();
    ASSERT_NE(notes().findNote("Work", 1), nullptr);
    tree().setFocus();
    tree().selectItem("Work", 2);
    // The two commands exclude each other: with Two selected and its note closed, only showing is
    // possible.
    EXPECT_TRUE(command(cmd::ShowNote).isEnabled());
    EXPECT_FALSE(command(cmd::HideNote).isEnabled());
    app->actions().trigger(cmd::ShowNote);
    ASSERT_NE(notes().findNote("Work", 2), nullptr);

    // A new note can take the active window, so the main window, the tree's focus and the
    // selection are set again before the next command.
    activateMainFrame();
    tree().setFocus();
    tree().selectItem("Work", 2);
    EXPECT_FALSE(command(cmd::NotesAlwaysOnTop).isChecked());
    app->actions().trigger(cmd::NotesAlwaysOnTop);
    // One trigger has to reach the stored item, the open window and the check mark in the menu.
    EXPECT_TRUE(item(2).alwaysOnTop);
    EXPECT_TRUE(notes().findNote("Work", 2)->onTop());
    EXPECT_TRUE(command(cmd::NotesAlwaysOnTop).isChecked());

    EXPECT_TRUE(command(cmd::HideNote).isEnabled());
    app->actions().trigger(cmd::HideNote);
    // Hiding removes the window from the list and also clears the stored flag.
    EXPECT_EQ(notes().findNote("Work", 2), nullptr);
    EXPECT_FALSE(item(2).noteShown);
}

TEST_F(NoteCommandsTest, GroupNotesAndCopyLookReachEveryNote)
{
    startHome();
    tree().setFocus();
    tree().selectGroup("Work");
    // Typed into the note and not stored by the test, so the text can reach the item only through
    // the program.
    QTest::keyClicks(&notes().findNote("Work", 1)->body(), QStringLiteral("typed "));
    app->actions().trigger(cmd::HideGroupNotes);
    EXPECT_TRUE(notes().notes().empty());
    // One was built without a message, so the stored text is just what was typed; hiding must not
    // lose it.
    EXPECT_EQ(item(1).message, "typed ");
    app->actions().trigger(cmd::ShowGroupNotes);
    // Two comes up as well, although its note had not been open before: the command works on the
    // whole group and not on what was hidden.
    EXPECT_EQ(notes().notes().size(), 2U);

    model::CToDoItem red = item(2);
    red.backgroundColour = rgb(255, 0, 0);
    // Changes the colour behind the commands' back, so Two has a look that differs from One's
    // before it is copied.
    app->account().storeItem("Work", 2, red);
    tree().selectItem("Work", 2);
    app->actions().trigger(cmd::CopyLookToAllVisible);
    // The look goes from the selected item to the other one, and it must change both the stored
    // colour and the window already on screen.
    EXPECT_EQ(item(1).backgroundColour, rgb(255, 0, 0));
    EXPECT_EQ(notes().findNote("Work", 1)->body().palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(NoteCommandsTest, InsertMakesAnItemWithItsNoteInTheSelectedGroup)
{
    startHome();
    tree().setFocus();
    tree().selectGroup("Work");
    // Pressed as a key in the tree, so the shortcut is tested along with the command.
    QTest::keyClick(&tree(), Qt::Key_Insert);
    const std::vector<model::CToDoItem> items = app->account().itemsOfGroup("Work");
    // Two items at the start and one new one make three, and the new one is expected at the end.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items.back().title, "To Do");
    EXPECT_NE(notes().findNote("Work", items.back().id), nullptr);
    // The new item is also selected, so the next command would act on it.
    EXPECT_EQ(tree().selectedItemId(), items.back().id);
}

TEST_F(NoteCommandsTest, TheNoteMenuActsOnTheNotesItem)
{
    startHome();
    tree().setFocus();
    tree().selectItem("Work", 2);
    QMenu& menu = app->noteCommands().noteMenu();
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        // Separators are written as "-", so the comparison covers the grouping of the entries as
        // well as their order.
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts,
              (QStringList{u"Task Completed"_qs,
                           u"Copy Look To All &Visible"_qs,
                           u"-"_qs,
                           u"Add to &Quick List"_qs,
                           u"Re&move From Quick List"_qs,
                           u"-"_qs,
                           u"&Send To"_qs,
                           u"&Print..."_qs,
                           u"-"_qs,
                           u"P&roperties..."_qs,
                           u"&Delete Item"_qs,
                           u"-"_qs,
                           u"Always On Top"_qs,
                           u"&Show/Hide Main Window"_qs}));
    // Chosen from the note of One while Two is selected: One is completed.
    QTimer::singleShot(0, [&menu] {
        // Down marks the first entry, "Task Completed", and Return chooses it.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    // The call returns only once the menu has closed, so the key presses are queued beforehand and
    // reach the menu from its own event loop.
    app->noteCommands().showNoteMenu({"Work", 1}, *notes().findNote("Work", 1), QPoint(10, 10));
    EXPECT_TRUE(item(1).done);
    EXPECT_FALSE(item(2).done);
}

TEST_F(NoteCommandsTest, AQuickListChoiceShowsTheWindowAndTogglesTheNoteOrSelects)
{
    // Both items are on the Quick List in this order, so entry 0 is One and entry 1 is Two.
    makeAccount(
        "Home",
        {{"Work", {ItemBuilder().title("One").quickList().build(), ItemBuilder().title("Two").quickList().build()}}});
    startWith("Home");
    mainFrame().hide();
    app->noteCommands().chooseQuickListEntry(0);
    EXPECT_TRUE(mainFrame().isVisible());
    ASSERT_NE(notes().findNote("Work", 1), nullptr);
    // The same choice again closes the note, which shows that it toggles and does not just open.
    app->noteCommands().chooseQuickListEntry(0);
    EXPECT_EQ(notes().findNote("Work", 1), nullptr);

    // The program is closed and started again after the change, so the next choice is made by a
    // run that began with the new setting.
    stored().set<settings::Setting::QuickListAction>(1);
    closeApp();
    startWith("Home");
    app->noteCommands().chooseQuickListEntry(1);
    EXPECT_EQ(tree().selectedItemId(), 2U);
    // With this setting the choice selects the item and leaves its note closed.
    EXPECT_EQ(notes().findNote("Work", 2), nullptr);

    app->account().deleteItem("Work", 2);
    mainFrame().hide();
    app->noteCommands().chooseQuickListEntry(1); // gone: only the window comes
    EXPECT_TRUE(mainFrame().isVisible());
}

TEST_F(NoteCommandsTest, RemindersAndTheTreeFlashTheNote)
{
    startHome();
    // Two needs an open note as well, or there would be no window to show that only the named note
    // flashes.
    app->account().setNoteVisibility("Work", 2, true);
    app->reminderShell().flashNote("Work", 1);
    EXPECT_TRUE(notes().findNote("Work", 1)->flashing());
    EXPECT_FALSE(notes().findNote("Work", 2)->flashing());
    // The same effect is reached by a second way, the tree's own signal, and this time for the
    // other note.
    emit tree().noteFlashRequested("Work", 2);
    EXPECT_TRUE(notes().findNote("Work", 2)->flashing());
}

} // namespace
} // namespace quorvalen::gui::test
