// Things To Do Today and Find Items as the user reaches them: commands of the main window whose
// lists act on items through the list menu.

#include "gui/app/FinderCommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/app/ItemListCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/lists/FindItemsDlg.h"
#include "gui/lists/ItemListDlg.h"
#include "gui/lists/TodayWindow.h"
#include "gui/views/GroupView.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "gui/views/SearchBox.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;

class FinderCommandsTest : public AppFixture
{
protected:
    // The tests below count on "overdue" being item 1 and "tonight" item 2 of the group Work.
    void startHome() { startWithDueItems(); }

    // Chooses the entry of the menu that opens next, by its text.
    static void chooseInNextMenu(const QString& text)
    {
        // Has to be called before whatever opens the menu: opening it blocks the caller, and the
        // timer fires within the menu's event loop. The text is captured by value because this
        // function has returned by then.
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            // Without the entry the menu is closed all the same, or the code that opened it would
            // wait for ever; only then is the failure reported.
            menu->close();
            FAIL() << text.toStdString();
        });
    }

    // False also when the item does not exist. It asks the account, not a list, because a row that
    // has gone does not prove that the item was marked.
    [[nodiscard]] bool storedDone(std::uint32_t id) const
    {
        model::CToDoItem item;
        return app->account().getItem("Work", id, item) && item.done;
    }

    // The texts of the first column, from the top row down, so comparisons check the order as
    // well.
    static std::vector<std::string> titles(const CItemListCtrl& list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            texts.push_back(list.model()->index(row, 0).data().toString().toStdString());
        }
        return texts;
    }
};

TEST_F(FinderCommandsTest, TodaysRowsMarkedCompleteThroughActionsLeaveTheWindow)
{
    startHome();
    ASSERT_TRUE(command(cmd::ThingsToDoToday).isEnabled());
    app->actions().trigger(cmd::ThingsToDoToday);
    CItemListDlg* today = app->finderCommands().todayWindow().window();
    ASSERT_NE(today, nullptr);
    // Mouse clicks need the window on the screen and its rows laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(today));
    EXPECT_EQ(titles(today->list()), (std::vector<std::string>{"overdue", "tonight"}));

    QTest::mouseClick(today->list().viewport(),
                      Qt::LeftButton,
                      {},
                      today->list().visualRect(today->list().model()->index(0, 0)).center());
    // Queued before the click on the button, which opens the menu and does not return until an
    // entry is chosen.
    chooseInNextMenu(u"Mark Items &Complete"_s);
    QTest::mouseClick(&today->actionsButton(), Qt::LeftButton);
    EXPECT_TRUE(storedDone(1));
    // The window shows only what is still to do, so the row leaves as soon as its item is done.
    EXPECT_EQ(titles(today->list()), std::vector<std::string>{"tonight"});
    EXPECT_EQ(app->listCommands().contextList(), nullptr);

    // Open when the program ended: back at the next start.
    closeApp();
    startWith("Home");
    // Fetched again, because the old pointer belonged to the program that closeApp() ended.
    today = app->finderCommands().todayWindow().window();
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->isVisible());
    // The completed item stays away, which shows that its state was saved and read back.
    EXPECT_EQ(titles(today->list()), std::vector<std::string>{"tonight"});

    app->actions().trigger(cmd::AccountClose);
    EXPECT_FALSE(today->isVisible());
    EXPECT_FALSE(command(cmd::ThingsToDoToday).isEnabled());
    EXPECT_FALSE(command(cmd::FindItems).isEnabled());
}

TEST_F(FinderCommandsTest, FindRunsModallyAndItsRowsActThroughTheListMenu)
{
    startHome();
    std::vector<std::string> found;
    std::vector<std::string> left;
    // The dialog is modal, so triggering the command returns only when the dialog closes.
    // Everything done in it is queued here and runs in its event loop; the lists are copied into
    // locals of the test because the dialog is not to be used afterwards.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CFindItemsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->controls().text, u"call"_s);
        QTest::mouseClick(dialog->controls().find, Qt::LeftButton);
        CItemListCtrl& list = dialog->list();
        found = titles(list);
        const QPoint onRow = list.visualRect(list.model()->index(0, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onRow);
        chooseInNextMenu(u"Mark Items &Complete"_s);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onRow, list.viewport()->mapToGlobal(onRow));
        // Blocks until the queued choice has been made, so the next line already sees the list
        // without the completed item.
        QApplication::sendEvent(list.viewport(), &rightClick);
        left = titles(list);
        // Ends the modal loop; without it the trigger below would not return.
        QTest::mouseClick(dialog->controls().done, Qt::LeftButton);
    });
    ASSERT_TRUE(command(cmd::FindItems).isEnabled());
    app->actions().trigger(cmd::FindItems);
    // The title "tonight" does not contain "call", so the hit comes from another text of the item.
    EXPECT_EQ(found, std::vector<std::string>{"tonight"});
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(storedDone(2));
}

TEST_F(FinderCommandsTest, EnterInFindsTextFieldSearchesAndTheTextIsKeptForTheNextRun)
{
    startHome();
    struct Run
    {
        QString typed;      // typed after what the field holds
        QString startsWith; // what the field held when the dialog opened
        std::vector<std::string> found;
        QString status;
    };
    // The second run opens with the "call" of the first, and "zzz" is added to it. It therefore
    // searches for "callzzz", which matches nothing and brings up the status text.
    std::vector<Run> runs{{u"call"_s, {}, {}, {}}, {u"zzz"_s, u"call"_s, {}, {}}};
    for (Run& run : runs) {
        // Capturing run by reference works because trigger() returns only after the dialog has
        // closed, while the loop is still at the same run.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CFindItemsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QLineEdit* text = dialog->controls().text;
            // The main window may take the activation back from the run before; the user's
            // click on the dialog wins in the end.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                dialog->activateWindow();
                return QApplication::activeWindow() == dialog;
            }));
            EXPECT_TRUE(text->hasFocus());
            EXPECT_TRUE(dialog->controls().find->isDefault());
            run.startsWith = text->text();
            // End drops any selection and goes behind the kept text, so the typing adds to it
            // instead of replacing it.
            QTest::keyClick(text, Qt::Key_End);
            QTest::keyClicks(text, run.typed);
            QTest::keyClick(text, Qt::Key_Return); // searches: the dialog stays
            EXPECT_TRUE(dialog->isVisible());
            run.found = titles(dialog->list());
            run.status = dialog->controls().status->text();
            // Return means Find only while the text field has the focus. From the combo box it
            // closes the dialog, as the next two lines check.
            dialog->controls().field->setFocus(); // elsewhere: Done
            QTest::keyClick(dialog->controls().field, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible());
            // If an expectation above failed and the dialog is still open, this closes it so that
            // trigger() can return.
            dialog->reject(); // whatever failed above, the run goes on
        });
        app->actions().trigger(cmd::FindItems);
    }
    EXPECT_EQ(runs[0].found, std::vector<std::string>{"tonight"});
    EXPECT_TRUE(runs[0].status.isEmpty());
    EXPECT_EQ(runs[1].startsWith, u"call"_s);
    EXPECT_TRUE(runs[1].found.empty());
    EXPECT_EQ(runs[1].status, u"No items found."_s);
}

TEST_F(FinderCommandsTest, TheSearchFieldListsMatchesOfEveryGroupAsYouTypeAndTheRowsActAsInAnyList)
{
    // Both groups hold a match for "dentist", in different case, and Report has its match only in
    // the message. Between them they show that the search covers all groups, ignores case and
    // reads more than titles.
    makeAccount("Home",
                {{"Work", {ItemBuilder().title("Call the Dentist"), ItemBuilder().title("Report").message("for Zoë")}},
                 {"Home", {ItemBuilder().title("dentist bill"), ItemBuilder().title("Garden")}}});
    startWith("Home");
    activateMainFrame();
    tree().setFocus();
    SearchBox& box = mainFrame().searchBox();
    QTest::keyClick(&tree(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(box.hasFocus());

    QTest::keyClicks(&box, u"DENTIST"_s);
    // The search starts a moment after the last key, so the test polls instead of checking at
    // once.
    QTRY_VERIFY(mainFrame().itemView().searching()); // once typing pauses
    EXPECT_EQ(titles(list()), (std::vector<std::string>{"Call the Dentist", "dentist bill"}));
    EXPECT_EQ(mainFrame().itemView().header()->bigText(), u"2 items found for \"DENTIST\""_s);

    // Accents typed or not; Return hands over to the results, where Delete removes the row's item.
    box.setFocus();
    // Ctrl+A selects the old text, so that "zoe" replaces "DENTIST" and is not added to it.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, u"zoe"_s);
    QTest::keyClick(&box, Qt::Key_Return);
    // Checked without waiting: Return has to search at once and not after the typing pause. The
    // plain "zoe" finds "Zoë".
    EXPECT_EQ(titles(list()), std::vector<std::string>{"Report"});
    ASSERT_TRUE(list().hasFocus());
    QTest::keyClick(&list(), Qt::Key_Space);
    // Report is the second item of Work, at index 1 here and with id 2 below.
    EXPECT_TRUE(app->account().itemsOfGroup("Work")[1].done);
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, list().visualRect(list().model()->index(0, 0)).center());
    EXPECT_TRUE(app->account().itemsOfGroup("Work")[1].noteShown);
    prompts.answers = {true};
    list().selectRefs({{"Work", 2}});
    QTest::keyClick(&list(), Qt::Key_Delete);
    // Only Report is gone; Call the Dentist is left in Work.
    EXPECT_EQ(app->account().itemsOfGroup("Work").size(), 1U);
    EXPECT_EQ(list().model()->rowCount(), 0);
    EXPECT_TRUE(mainFrame().itemView().searching()) << "the results stay while their items are worked on";

    // Escape ends the search: the tree's selection shows again.
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_FALSE(mainFrame().itemView().searching());
    // The header returns to the group selected in the tree, which the search has left as it was.
    EXPECT_EQ(mainFrame().itemView().header()->bigText(), QString::fromStdString(tree().selectedGroup()));

    // A click in the tree leaves the results too, and empties the field.
    QTest::keyClicks(&box, u"garden"_s);
    QTRY_VERIFY(mainFrame().itemView().searching());
    activateMainFrame(); // the note shown above took the activation
    tree().setFocus();
    ASSERT_TRUE(tree().hasFocus());
    // Picks whichever group is not selected now, because selecting the current one again would
    // change nothing and so might not end the search.
    tree().selectGroup(tree().selectedGroup() == "Work" ? "Home" : "Work");
    EXPECT_FALSE(mainFrame().itemView().searching());
    EXPECT_TRUE(box.text().isEmpty());
}

} // namespace
} // namespace quorvalen::gui::test
