// The item and group commands: when each is enabled, and what Add Item, Properties and Delete All
// Items In Group do through the property sheet.

#include "gui/app/ItemCommands.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/ItemListCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

// One's due time, kept as a constant so that the Properties test can check that editing the title
// leaves it alone.
constexpr Time Due = 1'800'000'000;

// Each test opens "Home" with startHome(), selects something in the tree or the list, and then
// triggers a command through the action registry, as a menu or key would. Property sheets never
// wait for a user: answerSheets() installs a runner that fills the sheet and answers it. Questions
// and messages go to the scripted prompts, where a test sets the answers beforehand and reads what
// was asked afterwards.
class ItemCommandsTest : public AppFixture
{
protected:
    // "Home": Work with One (id 1, due), Two (2, done); Spare empty.
    void startHome()
    {
        // Spare starts empty so that an item which lands there is the only one, and a test can
        // expect size 1 and read the first element.
        makeAccount("Home",
                    {{"Work", {ItemBuilder().title("One").due(Due).build(), ItemBuilder().title("Two").done().build()}},
                     {"Spare", {}}});
        startWith("Home");
        // Qt gives keyboard focus only to widgets of the active window, and the tests depend on
        // setFocus() taking effect.
        activateMainFrame();
    }
    // Rows are positions in the list's current sort order, not item ids. An empty set leaves the
    // list focused with nothing selected.
    void selectRows(const std::set<int>& rows)
    {
        // The enabled state of the commands depends on which pane has the focus, so selecting rows
        // includes focusing the list.
        list().setFocus();
        list().clearSelection();
        for (const int row : rows) {
            // Select without Clear adds to what is selected, so {0, 1} ends with both rows. The
            // Rows flag widens the index in column 0 to the whole row.
            list().selectionModel()->select(list().model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The enabled state of the given commands while the list's context menu is open.
    std::map<int, bool> enabledInContextMenu(const std::vector<int>& ids)
    {
        std::map<int, bool> enabled;
        // The zero timer fires when an event loop next runs, which is while showContextMenu()
        // below has the menu open. The states must be read there, because the four list commands
        // are off again outside the menu. The lambda refers to locals of this function, so it has
        // to run before the function returns.
        QTimer::singleShot(0, [&] {
            for (const int id : ids) {
                enabled[id] = app->actions().action(id)->isEnabled();
            }
            // Closing the menu ends its wait and lets showContextMenu() return.
            app->listCommands().contextMenu().close();
        });
        app->listCommands().showContextMenu(list(), list().viewport()->mapToGlobal(QPoint(5, 5)));
        return enabled;
    }
    // Runs every sheet the commands open through `fill`, which answers OK or Cancel.
    void answerSheets(std::function<bool(CNewItemSheet&)> fill)
    {
        // The runner outlives this call, so `fill` is moved into it; whatever `fill` captures by
        // reference must live as long as sheets may open. A later call replaces the runner, but
        // sheetsShown keeps counting.
        app->itemCommands().setSheetRunner([this, fill = std::move(fill)](CNewItemSheet& sheet) {
            ++sheetsShown;
            // show() returns at once, unlike exec(), so `fill` can work on the visible widgets
            // before the answer is given.
            sheet.show();
            return fill(sheet);
        });
    }
    // Finds a line edit on the sheet's first page by type. The result is dereferenced at once, so
    // that page must hold one.
    static QLineEdit& titleField(CNewItemSheet& sheet) { return *sheet.tabs().widget(0)->findChild<QLineEdit*>(); }
    static QComboBox& groupChooser(CNewItemSheet& sheet) { return *sheet.tabs().widget(0)->findChild<QComboBox*>(); }
    // Presses the sheet's OK as the user would.
    static bool pressOk(CNewItemSheet& sheet)
    {
        // The key goes to the dialog itself, and QDialog answers Return by clicking its default
        // button. If the sheet does not accept, result() is not Accepted and the runner reports
        // Cancel.
        QTest::keyClick(&sheet, Qt::Key_Return);
        return sheet.result() == QDialog::Accepted;
    }

    // Counts sheets over the whole test, cancelled ones included, so a test can also show that a
    // step opened none.
    int sheetsShown = 0;
};

// Runs through a table of situations and compares every listed command with the set expected to be
// enabled, so a command that is wrongly on fails as well as one that is wrongly off.
TEST_F(ItemCommandsTest, EnableRulesFollowTheSituation)
{
    using namespace cmd;
    // The four List commands at the end appear in none of the expected sets: without an open
    // context menu they must be off in every situation.
    const std::vector<int> ids = {AccountNew,
                                  AccountOpen,
                                  ManageAccounts,
                                  AccountSave,
                                  AccountClose,
                                  AddGroup,
                                  RemoveGroup,
                                  DeleteAllItemsInGroup,
                                  AddItem,
                                  RemoveItems,
                                  Properties,
                                  TaskCompleted,
                                  ListRemoveItems,
                                  ListMarkComplete,
                                  ListPostpone,
                                  ListProperties};
    // One row of the table. `arrange` starts from the state the previous rows left behind, and any
    // checked command missing from `enabled` must be disabled.
    struct Situation
    {
        const char* name;
        std::function<void()> arrange;
        std::set<int> enabled;
    };
    // What remains without an account: creating, opening and managing accounts.
    const std::set<int> always = {AccountNew, AccountOpen, ManageAccounts};
    const std::set<int> open = {AccountNew, AccountOpen, ManageAccounts, AccountSave, AccountClose, AddGroup};
    // `base` is taken by value, so adding to it leaves `open` unchanged for the next row.
    const auto with = [](std::set<int> base, std::initializer_list<int> more) {
        base.insert(more);
        return base;
    };
    // The order matters: the last two rows remove the groups and then close the account, so
    // nothing that needs an item can come after them.
    const Situation situations[] = {
        {"group node, tree focused",
         [&] {
             tree().setFocus();
             tree().selectGroup("Work");
         },
         with(open, {RemoveGroup, DeleteAllItemsInGroup, AddItem})},
        {"item node, tree focused",
         [&] {
             // An item node turns the two group commands off, and this is the only row where
             // TaskCompleted is expected.
             tree().setFocus();
             tree().selectItem("Work", 2);
         },
         with(open, {AddItem, RemoveItems, Properties, TaskCompleted})},
        {"list focused, no row selected",
         [&] {
             // The group is selected before the rows, because the list shows the group chosen in
             // the tree and selectRows() must have the last word on the focus.
             tree().selectGroup("Work");
             selectRows({});
         },
         with(open, {RemoveGroup, DeleteAllItemsInGroup, AddItem})},
        {"list focused, rows selected",
         [&] {
             tree().selectGroup("Work");
             // Two rows can be removed together, but Properties needs exactly one: it is off here
             // and on in the next row of the table.
             selectRows({0, 1});
         },
         with(open, {RemoveGroup, DeleteAllItemsInGroup, AddItem, RemoveItems})},
        {"list focused, one row selected",
         [&] {
             tree().selectGroup("Work");
             selectRows({1});
         },
         with(open, {RemoveGroup, DeleteAllItemsInGroup, AddItem, RemoveItems, Properties})},
        {"account without groups",
         [&] {
             // With no group left there is nowhere to put an item, so AddItem goes off while
             // AddGroup stays on.
             app->account().removeGroup("Work");
             app->account().removeGroup("Spare");
         },
         open},
        {"no account", [&] { app->actions().trigger(AccountClose); }, always},
    };
    startHome();
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        situation.arrange();
        for (const int id : ids) {
            // count() on a set is 0 or 1, which turns membership into the expected bool. The id is
            // printed to tell which command failed.
            EXPECT_EQ(command(id).isEnabled(), situation.enabled.count(id) == 1) << id;
        }
    }
}

// The list commands judge the rows selected when the context menu opens, so each case selects its
// rows first and reads the states from inside the menu.
TEST_F(ItemCommandsTest, ContextCommandsFollowTheContextListRows)
{
    using namespace cmd;
    startHome();
    tree().selectGroup("Work");
    struct Case
    {
        std::set<int> rows; // by list row: 0 One (due, not done), 1 Two (done, no due date)
        std::set<int> enabled;
    };
    // Marking complete and postponing stay on for {0, 1} although Two alone allows neither: one
    // suitable row is enough. Properties again needs a single row.
    const Case cases[] = {
        {{}, {}},
        {{0}, {ListRemoveItems, ListMarkComplete, ListPostpone, ListProperties}},
        {{1}, {ListRemoveItems, ListProperties}},
        {{0, 1}, {ListRemoveItems, ListMarkComplete, ListPostpone}},
    };
    const std::vector<int> ids = {ListRemoveItems, ListMarkComplete, ListPostpone, ListProperties};
    // Fixes the order, so that the row numbers in the cases mean the items named there.
    list().sortBy(1); // by title: One, Two
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        selectRows(c.rows);
        const std::map<int, bool> enabled = enabledInContextMenu(ids);
        for (const int id : ids) {
            // at() throws for an id that was not recorded, where operator[] would quietly read it
            // as disabled.
            EXPECT_EQ(enabled.at(id), c.enabled.count(id) == 1) << id;
        }
    }
    // No context list outside the menu: all four are off.
    selectRows({0});
    // Row 0 turned all four on inside the menu, so here only the closed menu can be what turns
    // them off.
    for (const int id : ids) {
        EXPECT_FALSE(command(id).isEnabled()) << id;
    }
}

// Runs Add Item twice: a cancelled sheet must change nothing, and an accepted one must store the
// item in the group chosen in the sheet, not in the one selected in the tree.
TEST_F(ItemCommandsTest, AddItemStoresTheSheetsItemInTheChosenGroup)
{
    startHome();
    tree().setFocus();
    // An item node is selected, not its group, yet the sheet must still propose Work.
    tree().selectItem("Work", 1);
    answerSheets([](CNewItemSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Quorvalen - Add Item"));
        EXPECT_EQ(groupChooser(sheet).currentText(), QStringLiteral("Work"));
        return false; // Cancel
    });
    app->actions().trigger(cmd::AddItem);
    EXPECT_EQ(app->account().group("Work")->size(), 2U);

    // Moves the clock on from the start of the test, so the check of `created` below shows that
    // the time of this second run was taken.
    clock.advance(60);
    answerSheets([](CNewItemSheet& sheet) {
        titleField(sheet).setFocus();
        QTest::keyClicks(&titleField(sheet), QStringLiteral("Buy milk"));
        groupChooser(sheet).setCurrentText(QStringLiteral("Spare"));
        return pressOk(sheet);
    });
    app->actions().trigger(cmd::AddItem);
    const std::vector<model::CToDoItem> spare = app->account().itemsOfGroup("Spare");
    // An assertion and not an expectation, because the lines below read the first element.
    ASSERT_EQ(spare.size(), 1U);
    EXPECT_EQ(spare[0].title, "Buy milk");
    EXPECT_EQ(spare[0].created, clock.now());
    // The stored defaults, though the Details page was never shown.
    EXPECT_EQ(spare[0].priority, 2);
    EXPECT_TRUE(spare[0].hasDueDate());
    // The new id is taken from the stored item, so the test does not depend on how ids are given
    // out.
    EXPECT_TRUE(tree().selectItem("Spare", spare[0].id)); // its node is in the tree
    EXPECT_EQ(sheetsShown, 2);
}

TEST_F(ItemCommandsTest, PropertiesEditsInPlaceOrMovesToTheChosenGroup)
{
    startHome();
    // Puts the item on the quick list first, so the end of the test can see its entry follow it
    // from Work to Spare.
    app->account().addToQuickList("Work", 1);
    tree().setFocus();
    tree().selectItem("Work", 1);
    answerSheets([](CNewItemSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Quorvalen - Properties"));
        EXPECT_EQ(titleField(sheet).text(), QStringLiteral("One"));
        // Selecting the old title makes the typed text replace "One" instead of adding to it.
        titleField(sheet).selectAll();
        QTest::keyClicks(&titleField(sheet), QStringLiteral("First"));
        return pressOk(sheet);
    });
    app->actions().trigger(cmd::Properties);
    model::CToDoItem item;
    ASSERT_TRUE(app->account().getItem("Work", 1, item));
    EXPECT_EQ(item.title, "First");
    EXPECT_EQ(item.reminder.dueTime, Due);

    // Replaces the first runner. Only the group changes this time, so the title must arrive in
    // Spare as "First".
    answerSheets([](CNewItemSheet& sheet) {
        groupChooser(sheet).setCurrentText(QStringLiteral("Spare"));
        return pressOk(sheet);
    });
    app->actions().trigger(cmd::Properties);
    EXPECT_FALSE(app->account().getItem("Work", 1, item));
    // The moved item is looked up through its new group, since its id there is not assumed to be
    // 1.
    const std::vector<model::CToDoItem> spare = app->account().itemsOfGroup("Spare");
    ASSERT_EQ(spare.size(), 1U);
    EXPECT_EQ(spare[0].title, "First");
    EXPECT_TRUE(app->quickList().contains("Spare", spare[0].id));
    EXPECT_FALSE(app->quickList().contains("Work", 1));
}

TEST_F(ItemCommandsTest, AltEnterInTheListOpensTheSheetOfItsSelectedRow)
{
    startHome();
    tree().selectGroup("Work");
    selectRows({1});
    QString shown;
    answerSheets([&](CNewItemSheet& sheet) {
        shown = titleField(sheet).text();
        // Cancel is enough: the test only wants to know which item the sheet was opened for.
        return false;
    });
    QTest::keyClick(&list(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(sheetsShown, 1);
    // Compares with what the row itself shows, so the test holds for any sort order.
    EXPECT_EQ(shown, list().model()->index(1, 0).data().toString());
}

TEST_F(ItemCommandsTest, ContextPropertiesAndReminderModifyOpenTheSheetOnTheirPage)
{
    startHome();
    tree().selectGroup("Work");
    list().sortBy(1);
    selectRows({1});
    // No page has index -1, so the 0 expected below can only have come from a sheet.
    int page = -1;
    answerSheets([&](CNewItemSheet& sheet) {
        page = sheet.tabs().currentIndex();
        return false;
    });
    QTimer::singleShot(0, [&] {
        QMenu& menu = app->listCommands().contextMenu();
        for (QAction* action : menu.actions()) {
            // The menu may hold the registered action itself or an entry of its own with the same
            // text; either one is accepted.
            if (action == app->actions().action(cmd::ListProperties) || action->text() == u"P&roperties") {
                menu.close();
                // trigger() runs synchronously, so the sheet has been counted before this callback
                // ends.
                action->trigger();
                return;
            }
        }
        // Reached when no entry matched. The menu still has to close, or showContextMenu() would
        // keep waiting.
        menu.close();
    });
    app->listCommands().showContextMenu(list(), list().viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(sheetsShown, 1);
    EXPECT_EQ(page, 0);

    app->reminderShell().modifyItem("Work", 1);
    EXPECT_EQ(sheetsShown, 2);
    EXPECT_EQ(page, 1);                          // the Details page
    app->reminderShell().modifyItem("Work", 99); // gone: nothing opens
    EXPECT_EQ(sheetsShown, 2);
}

TEST_F(ItemCommandsTest, DeleteAllItemsInGroupAsksAndKeepsTheGroup)
{
    startHome();
    tree().setFocus();
    tree().selectGroup("Work");
    // The answers are used in order: No for the first run, which keeps both items, and Yes for the
    // second.
    prompts.answers = {false, true};
    app->actions().trigger(cmd::DeleteAllItemsInGroup);
    EXPECT_EQ(app->account().group("Work")->size(), 2U);
    app->actions().trigger(cmd::DeleteAllItemsInGroup);
    EXPECT_EQ(app->account().group("Work")->size(), 0U);
    EXPECT_EQ(list().model()->rowCount(), 0);
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>(2, "Are you sure you want to delete all items in this group?"));
    // Saving afterwards shows that the emptied group still exists and still gets its file.
    app->actions().trigger(cmd::AccountSave);
    EXPECT_TRUE(std::filesystem::exists(groupFile("Home", "Work")));
}

TEST_F(ItemCommandsTest, CloseReportsAFailedSaveAndCanStayOpen)
{
    startHome();
    const std::string home = accountPathOf("Home");
    // Set beforehand so the test can tell the two closes apart: a refused close keeps the default
    // account, a completed one clears it.
    app->settings().set<settings::Setting::DefaultAccount>(home);
    // A folder where the save writes the group file first: the group cannot be saved.
    app->account().addItem("Work", ItemBuilder().title("Three"));
    // A directory under this name cannot be opened for writing as a file, which gives the "Is a
    // directory" in the question below.
    const std::filesystem::path blocker = groupFile("Home", "Work").string() + ".tmp";
    std::filesystem::create_directory(blocker);

    prompts.answers = {false};
    app->actions().trigger(cmd::AccountClose);
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"The account could not be saved.  Continue to close this account?\n\n"
                                       "Is a directory; not saved: \"Work\"."});
    EXPECT_TRUE(app->account().isOpen());
    EXPECT_EQ(app->settings().get<settings::Setting::DefaultAccount>(), home);

    // Once the group can be written again, Close saves it without a question.
    std::filesystem::remove(blocker);
    app->actions().trigger(cmd::AccountClose);
    // Still the one question from the failed attempt: the second close saved without asking.
    EXPECT_EQ(prompts.questions.size(), 1U);
    EXPECT_FALSE(app->account().isOpen());
    // Opens the account again from disk, so the count of three, the two original items and
    // "Three", proves that the change was written.
    app->account().openByPath(home);
    EXPECT_EQ(app->account().group("Work")->size(), 3U);
    EXPECT_EQ(app->settings().get<settings::Setting::DefaultAccount>(), "");
}

// Each way of replacing the account must go through the same question as Close. The item added
// here stays unsaved through all rounds, because each of them is answered with No.
TEST_F(ItemCommandsTest, AnotherAccountReplacesAnUnsavedOneOnlyWhenTheUserSaysSo)
{
    makeAccount("Other", {{"Spare", {}}});
    startHome();
    const std::string home = accountPathOf("Home");
    app->account().addItem("Work", ItemBuilder().title("Three"));
    const std::filesystem::path blocker = groupFile("Home", "Work").string() + ".tmp";

    // Open, New Account and a dropped folder each ask first; No keeps the account with its change.
    const std::vector<std::function<void()>> replacements = {
        [&] {
            prompts.chosenAccounts = {std::string("Other")};
            app->actions().trigger(cmd::AccountOpen);
        },
        [&] {
            prompts.newAccountNames = {std::string("Fresh")};
            app->actions().trigger(cmd::AccountNew);
        },
        [&] { app->commands().openDroppedPaths({QString::fromStdString(accountPathOf("Other"))}); },
    };
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        SCOPED_TRACE(i);
        std::filesystem::create_directory(blocker); // a failed save clears it away
        // Clears the record so that each round must ask exactly one question of its own.
        prompts.questions.clear();
        prompts.answers = {false};
        replacements[i]();
        EXPECT_EQ(prompts.questions,
                  std::vector<std::string>{"The account could not be saved.  Continue to close this account?\n\n"
                                           "Is a directory; not saved: \"Work\"."});
        EXPECT_EQ(app->account().path(), home);
        EXPECT_EQ(app->account().group("Work")->size(), 3U);
    }
    // The last failed save may already have removed the directory; remove() then just returns
    // false.
    std::filesystem::remove(blocker);
}

TEST_F(ItemCommandsTest, ClosingTheWindowAsksBeforeDroppingUnsavedChanges)
{
    startHome();
    app->account().addItem("Work", ItemBuilder().title("Three"));
    const std::filesystem::path blocker = groupFile("Home", "Work").string() + ".tmp";
    std::filesystem::create_directory(blocker);
    prompts.answers = {false};
    // QWidget::close() returns false when the window refuses its close event, as it must after the
    // answer No.
    EXPECT_FALSE(mainFrame().close());
    EXPECT_TRUE(mainFrame().isVisible());
    EXPECT_TRUE(app->account().isOpen());
    EXPECT_EQ(prompts.questions.size(), 1U);

    std::filesystem::remove(blocker);
    EXPECT_TRUE(mainFrame().close());
    EXPECT_EQ(prompts.questions.size(), 1U);
    EXPECT_FALSE(app->account().isOpen());
}

TEST_F(ItemCommandsTest, OpenTellsWhenTheChosenAccountCannotBeRead)
{
    startHome();
    writeAccountFile("Broken", "{00000000-0000-0000-0000-000000000000}");
    prompts.chosenAccounts = {"Broken"};
    app->actions().trigger(cmd::AccountOpen);
    ASSERT_EQ(prompts.messages.size(), 1U);
    // rfind() with position 0 tests only the start of the text, so the message may go on with
    // details.
    EXPECT_EQ(prompts.messages[0].first.rfind("This account could not be opened.  It might be corrupted.", 0), 0U);
}

} // namespace
} // namespace quorvalen::gui::test
