// Undo and Redo from the Item menu and their keys, in the real window: what they name, when they
// are enabled, that the views follow, and that a text field keeps its own undo.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>

#include "AppFixture.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/controls/NoteEdit.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using quorvalen::test::ItemBuilder;

// Drives Undo and Redo through the real window. Items are changed by key, by command or directly
// on the account, and the tests then compare the list, the stored items and the text and state of
// the two commands. The account's own changes are steps as well, so the window can undo what was
// not done through it. startHome() has to come first: it selects the group whose rows listTitles()
// and selectRow() work on. Keys go to a chosen widget, because a text field handles Ctrl+Z itself.
class UndoCommandsTest : public AppFixture
{
protected:
    void startHome()
    {
        // The items get the ids 1, 2 and 3 in this order, and the tests use those numbers
        // directly. "Two" has a note rectangle so that an undo can be seen to bring back more than
        // the title.
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().title("One").message("first").build(),
                       ItemBuilder().title("Two").noteRect({10, 20, 210, 220}).build(),
                       ItemBuilder().title("Three").build()}}});
        startWith("Home");
        activateMainFrame();
        tree().selectGroup("Work");
    }
    // Gives the titles in the order the list shows them, so comparing two results also checks each
    // row's place.
    [[nodiscard]] std::vector<std::string> listTitles() const
    {
        std::vector<std::string> titles;
        for (int row = 0; row < list().model()->rowCount(); ++row) {
            titles.push_back(list().model()->index(row, 0).data().toString().toStdString());
        }
        return titles;
    }
    void selectRow(const std::string& title)
    {
        // With an unknown title the search ends at rowCount(), whose index is invalid, and nothing
        // is selected.
        int row = 0;
        while (row < list().model()->rowCount()
               && list().model()->index(row, 0).data().toString().toStdString() != title) {
            ++row;
        }
        list().setFocus();
        // A row left selected from before would be changed along with the wanted one.
        list().clearSelection();
        list().selectionModel()->select(list().model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(UndoCommandsTest, DeleteIsNamedTakenBackAndMadeAgainWithTheKeys)
{
    startHome();
    EXPECT_FALSE(command(cmd::Undo).isEnabled());
    EXPECT_FALSE(command(cmd::Redo).isEnabled());
    const std::vector<std::string> before = listTitles();
    model::CToDoItem two;
    ASSERT_TRUE(app->account().getItem("Work", 2, two));

    selectRow("Two");
    // Deleting asks for confirmation while the key is being handled, so the answer has to be ready
    // beforehand.
    prompts.answers = {true};
    QTest::keyClick(&list(), Qt::Key_Delete);
    ASSERT_EQ(listTitles().size(), 2U);
    const std::vector<std::string> without = listTitles();
    EXPECT_TRUE(mainFrame().statusBar()->currentMessage().contains(u"Deleted \"Two\"."_s));
    EXPECT_TRUE(mainFrame().statusBar()->currentMessage().contains(u"Ctrl+Z"_s));
    EXPECT_TRUE(command(cmd::Undo).isEnabled());
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Delete Item\tCtrl+Z"_s);

    QTest::keyClick(&list(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listTitles(), before); // back in its place
    model::CToDoItem back;
    ASSERT_TRUE(app->account().getItem("Work", 2, back));
    // Compares whole items: one made anew with the same title would not do.
    EXPECT_EQ(back, two); // same id, note place and look
    EXPECT_FALSE(command(cmd::Undo).isEnabled());
    EXPECT_EQ(command(cmd::Redo).text(), u"Re&do Delete Item\tCtrl+Shift+Z"_s);

    struct RedoKey
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each round redoes and then undoes, so the second key finds the same step waiting as the
    // first. The keys go to the tree here, to show that they work outside the list too.
    for (const RedoKey redo :
         {RedoKey{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, RedoKey{Qt::Key_Y, Qt::ControlModifier}}) {
        QTest::keyClick(&tree(), redo.key, redo.modifiers);
        EXPECT_EQ(listTitles(), without);
        QTest::keyClick(&tree(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(listTitles(), before);
    }
}

TEST_F(UndoCommandsTest, ACommandOnSeveralItemsIsOneStep)
{
    startHome();
    list().setFocus();
    list().selectAll();
    // Space marks all three selected items as done in a single command.
    QTest::keyClick(&list(), Qt::Key_Space);
    for (const std::uint32_t id : {1U, 2U, 3U}) {
        model::CToDoItem item;
        ASSERT_TRUE(app->account().getItem("Work", id, item));
        ASSERT_TRUE(item.done) << id;
    }
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Task Completed\tCtrl+Z"_s);
    app->actions().trigger(cmd::Undo);
    for (const std::uint32_t id : {1U, 2U, 3U}) {
        model::CToDoItem item;
        ASSERT_TRUE(app->account().getItem("Work", id, item));
        EXPECT_FALSE(item.done) << id;
    }
    // Nothing is left to undo after one step, so the three items were not recorded one by one.
    EXPECT_FALSE(command(cmd::Undo).isEnabled());
}

TEST_F(UndoCommandsTest, TypingInThePreviewKeepsItsOwnUndo)
{
    startHome();
    app->account().setDone("Work", 3, true); // a step the window's Undo would take back
    tree().selectItem("Work", 1);
    CNoteEdit& preview = *mainFrame().itemView().preview();
    preview.setFocus();
    // Typing has to follow "first"; at the start of the text it would give " and morefirst".
    preview.moveCursor(QTextCursor::End);
    QTest::keyClicks(&preview, u" and more"_s);
    ASSERT_EQ(preview.toPlainText(), u"first and more"_s);

    // The typed characters were entered in one run, so the field's own undo takes them back
    // together.
    QTest::keyClick(&preview, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(preview.toPlainText(), u"first"_s);
    model::CToDoItem three;
    ASSERT_TRUE(app->account().getItem("Work", 3, three));
    EXPECT_TRUE(three.done);
    // The window's step is still waiting, so the key was used up by the preview and did not reach
    // the Item menu's command.
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Task Completed\tCtrl+Z"_s);
}

TEST_F(UndoCommandsTest, ClosingTheAccountEmptiesTheHistory)
{
    startHome();
    const std::vector<std::string> before = listTitles();
    // Called on the account with no command involved; the step is recorded and the status bar
    // reports it all the same.
    app->account().removeGroup("Work");
    ASSERT_TRUE(command(cmd::Undo).isEnabled());
    EXPECT_TRUE(
        mainFrame().statusBar()->currentMessage().contains(u"Removed the group \"Work\" with its 3 item(s)."_s));
    app->actions().trigger(cmd::Undo);
    tree().selectGroup("Work");
    EXPECT_EQ(listTitles(), before);
    // The group's own order is checked as well as the list's: One, Two, Three puts "Two" at index
    // 1.
    EXPECT_EQ(app->account().group("Work")->items()[1].title, "Two"); // in its place in the group

    app->actions().trigger(cmd::AccountClose);
    EXPECT_FALSE(command(cmd::Undo).isEnabled());
    // The undo above left the removal ready to be redone, so a disabled Redo shows that closing
    // dropped it.
    EXPECT_FALSE(command(cmd::Redo).isEnabled());
    // With no step to name, the text falls back to the plain command.
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo\tCtrl+Z"_s);
}

} // namespace
} // namespace quorvalen::gui::test
