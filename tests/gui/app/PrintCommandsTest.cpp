// The print commands as the user reaches them: the list menu's Print All in Things To Do Today,
// Send To > Printer and Ctrl+P in a note, each handing one job with its items and header.

#include "gui/app/PrintCommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/app/FinderCommands.h"
#include "gui/app/NoteCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/controls/NoteEdit.h"
#include "gui/lists/ItemListDlg.h"
#include "gui/lists/TodayWindow.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/views/GroupView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;

// Replaces the job runner with one that collects the specs, so each test can look at what would
// have been printed. Jobs pile up within a test, so the second print is jobs[1].
class PrintCommandsTest : public AppFixture
{
protected:
    void startHome()
    {
        startWithDueItems();
        app->printCommands().setJobRunner([this](print::PrintJobSpec spec) { jobs.push_back(std::move(spec)); });
    }

    // Titles come in row order, so comparing the result with a list checks the order as well as
    // the items.
    static std::vector<std::string> titles(const print::PrintJobSpec& job)
    {
        std::vector<std::string> texts;
        for (const auto& row : job.rows)
            texts.push_back(row.item.title);
        return texts;
    }

    std::vector<print::PrintJobSpec> jobs;
};

// The expected header holds a fixed date, so the test depends on the fixture's program taking that
// day as today.
TEST_F(PrintCommandsTest, TodaysPrintAllIsHeadedWithTheDate)
{
    startHome();
    app->actions().trigger(cmd::ThingsToDoToday);
    CItemListDlg* today = app->finderCommands().todayWindow().window();
    ASSERT_NE(today, nullptr);
    // Set up before the click that opens the menu, because the menu runs its own event loop and
    // the click returns only when it has closed.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == u"Print &All"_s) {
                // Clicks the middle of the entry's rectangle instead of triggering the action, so
                // the choice passes through the menu and closes it as a user's click does.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        // The menu is closed before the failure is reported; left open, it would keep the click on
        // the button from returning.
        menu->close();
        FAIL() << "no Print All";
    });
    QTest::mouseClick(&today->actionsButton(), Qt::LeftButton);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].header, "Things To Do Today (Sunday, September 13, 2020)");
    EXPECT_EQ(titles(jobs[0]), (std::vector<std::string>{"overdue", "tonight"}));
    EXPECT_EQ(jobs[0].rows[0].group, "Work");
    EXPECT_EQ(jobs[0].fields.size(), 6U); // every field until the user chooses
}

TEST_F(PrintCommandsTest, SendToPrinterAndCtrlPInANotePrintTheItemAlone)
{
    startHome();
    // In Work, item 2 is "tonight" and item 1 is "overdue", as the titles expected below show.
    // Using a different item for each way of printing proves that the second job comes from the
    // note and not from the tree's selection.
    tree().selectItem("Work", 2);
    ASSERT_TRUE(command(cmd::PrintItem).isEnabled());
    app->actions().trigger(cmd::PrintItem);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].header, "tonight");
    EXPECT_EQ(titles(jobs[0]), std::vector<std::string>{"tonight"});

    // The note has to be made visible first, since its window is what findNote looks for.
    app->account().setNoteVisibility("Work", 1, true);
    CStickyWnd* note = app->noteCommands().notes().findNote("Work", 1);
    ASSERT_NE(note, nullptr);
    note->activateWindow();
    // Shortcuts work only in the active window, and activation arrives later through the event
    // loop, so Ctrl+P has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(note));
    QTest::keyClick(&note->body(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(titles(jobs[1]), std::vector<std::string>{"overdue"});
}

// An empty group still prints: the page with its headers, after the print options.
TEST_F(PrintCommandsTest, AnEmptyGroupPrintsItsHeaders)
{
    // Uses an account of its own instead of startHome, whose due items would put rows in the job.
    // The job runner therefore has to be installed here again.
    makeAccount("Bare", {{"Empty", {}}});
    startWith("Bare");
    app->printCommands().setJobRunner([this](print::PrintJobSpec spec) { jobs.push_back(std::move(spec)); });
    activateMainFrame();
    tree().selectGroup("Empty");
    bool optionsShown = false;
    // The options are a modal dialog inside the Print command, so the answers are queued before
    // the command is triggered. The flag proves that the dialog came up.
    QTimer::singleShot(0, [&optionsShown] {
        QWidget* options = QApplication::activeModalWidget();
        ASSERT_NE(options, nullptr);
        optionsShown = true;
        for (auto* button : options->findChildren<QRadioButton*>()) {
            // The click goes near the left edge, on the round indicator, because the middle of a
            // wide button may lie beyond its text.
            if (button->text().startsWith(u"Print current group"_s))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
        }
        QTest::mouseClick(options->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    app->actions().trigger(cmd::Print);
    EXPECT_TRUE(optionsShown);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_TRUE(jobs[0].rows.empty());
    EXPECT_EQ(jobs[0].header, "Quorvalen - Empty");
}

} // namespace
} // namespace quorvalen::gui::test
