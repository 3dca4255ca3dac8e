// Start-up, the end of a run and what it stores, placement, autosave and requests of later starts.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include "AppFixture.h"
#include "core/model/ToDoGroup.h"
#include "gui/app/AppTexts.h"
#include "gui/app/NoteCommands.h"
#include "gui/common/CommandIds.h"
#include "gui/notes/NoteList.h"
#include "gui/views/GroupView.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemListModel.h"
#include "gui/views/ItemView.h"
#include "gui/views/NoAccountPane.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

// Tests here follow one pattern: prepare folders and settings, start a run, act, close it, then
// look at the files or start again. Anything checked after closeApp() has to come from disk,
// because app is gone by then.
class AppStartTest : public AppFixture
{
protected:
    // The titles in a group file as a later run would read them.
    [[nodiscard]] std::vector<std::string> titlesOnDisk(const std::string& accountName, const std::string& group) const
    {
        model::CToDoGroup loaded;
        // A file that does not load fails the test but still returns, with whatever titles were
        // read.
        EXPECT_TRUE(loaded.load(groupFile(accountName, group).string(), model::CurrentFormatTag));
        std::vector<std::string> titles;
        for (const model::CToDoItem& item : loaded.items()) {
            titles.push_back(item.title);
        }
        return titles;
    }
};

TEST_F(AppStartTest, WithoutAccountTheWindowSaysSo)
{
    startApp();
    EXPECT_FALSE(app->account().isOpen());
    EXPECT_EQ(mainFrame().windowTitle(), u"[No Account] - Quorvalen");
    EXPECT_EQ(mainFrame().itemView().header()->bigText(), u"No Account Open");
    EXPECT_FALSE(command(cmd::AccountSave).isEnabled());
    EXPECT_TRUE(command(cmd::AccountOpen).isEnabled());
    EXPECT_FALSE(app->reminderQueue().isHeld());
}

TEST_F(AppStartTest, WithoutAccountTheRightPaneOffersToCreateOrOpenOne)
{
    // The account exists on disk but is neither named on the command line nor stored as the
    // default, so the run must start without it.
    makeAccount("Existing", {{"Work", {}}});
    startApp();
    activateMainFrame();
    NoAccountPane& offer = *mainFrame().itemView().noAccountPane();
    ASSERT_TRUE(offer.isVisible());

    // The answer is queued before the click, because the button's command asks for it while the
    // click is being handled.
    prompts.chosenAccounts.push_back("Existing");
    QTest::mouseClick(&offer.openButton(), Qt::LeftButton);
    EXPECT_EQ(app->account().accountName(), "Existing");
    EXPECT_FALSE(offer.isVisible());

    app->actions().trigger(cmd::AccountClose);
    ASSERT_TRUE(offer.isVisible());
    prompts.newAccountNames.push_back("Fresh");
    QTest::mouseClick(&offer.newButton(), Qt::LeftButton);
    EXPECT_EQ(app->account().accountName(), "Fresh");
    EXPECT_FALSE(offer.isVisible());

    // The welcome item's row knows its note is shown, as its tree node does, from the first moment.
    const auto* rows = dynamic_cast<const ItemListModel*>(list().model());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 1);
    // A new account holds one item, the welcome item, hence the single row above.
    EXPECT_TRUE(rows->item(0).noteShown);
}

TEST_F(AppStartTest, ClosingStoresAccountAndLayoutAndTheNextRunRestoresThem)
{
    makeAccount("Home", {{"Work", {ItemBuilder().title("Pay rent").build()}}});
    startWith("Home");
    ASSERT_TRUE(app->account().isOpen());
    EXPECT_EQ(mainFrame().windowTitle(), u"Home - Quorvalen");
    mainFrame().setGeometry(QRect(30, 40, 520, 360));
    mainFrame().splitter().setSizes({150, 370});
    // Hides the right pane after the splitter was set. The pane's width is then no longer visible,
    // yet the 150 of the left side must still be what gets stored.
    app->actions().trigger(cmd::GroupViewOnly);
    ASSERT_TRUE(mainFrame().rightPaneHidden());
    // Changes the title in memory only; no save command follows, so the new title reaches the
    // group file through closing.
    app->account().setTitle("Work", 1, "Pay the rent");
    closeApp();

    EXPECT_EQ(stored().get<settings::Setting::DefaultAccount>(), accountPathOf("Home"));
    const std::optional<settings::WindowPlacement> placement = stored().loadMainWindowPlacement();
    ASSERT_TRUE(placement);
    // The stored rectangle holds edges, not a size: left 30 and top 40 with 520 by 360 give right
    // 550 and bottom 400.
    EXPECT_EQ(placement->rect, (Rect{30, 40, 550, 400}));
    EXPECT_EQ(placement->show, settings::show::Normal);
    EXPECT_FALSE(stored().get<settings::Setting::ItemViewShowing>());
    EXPECT_EQ(stored().get<settings::Setting::SplitPos>(), 150);
    EXPECT_EQ(titlesOnDisk("Home", "Work"), std::vector<std::string>{"Pay the rent"});

    // No account is named this time, so the path must come from the stored DefaultAccount.
    startApp();
    EXPECT_EQ(app->account().path(), accountPathOf("Home"));
    EXPECT_EQ(mainFrame().geometry(), QRect(30, 40, 520, 360));
    EXPECT_TRUE(mainFrame().rightPaneHidden());
    app->actions().trigger(cmd::ContentView);
    EXPECT_FALSE(mainFrame().rightPaneHidden());
    // Showing the pane again brings back the stored split, which shows that starting with it
    // hidden did not lose the position.
    EXPECT_EQ(mainFrame().splitter().sizes().value(0), 150);
}

TEST_F(AppStartTest, PlacementIsFittedToTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The default size is 900 by 600, cut down to the free area where that is smaller.
    QRect centred(QPoint(), QSize(900, 600).boundedTo(area.size()));
    centred.moveCenter(area.center());
    struct Case
    {
        std::optional<Rect> storedRect; // relative to the free area's corner
        int show;
        QRect expected;
        bool maximized;
    };
    // QRect::right() is the last pixel inside, hence the + 1 below. With a free area from 0 and
    // 1280 wide, the second case stores 1780 to 2180; right() is 1279, so the window of width 400
    // is expected at 880 and ends exactly at the edge.
    const Case cases[] = {
        // Nothing stored (this case first): a usable size, centred, never larger than the screen.
        {std::nullopt, settings::show::Normal, centred, false},
        // Beyond the right edge: moved left until its right edge is the screen's.
        {Rect{area.width() + 500, 100, area.width() + 900, 400},
         settings::show::Normal,
         QRect(area.right() + 1 - 400, area.top() + 100, 400, 300),
         false},
        {Rect{10, 20, 410, 320}, settings::show::Maximized, QRect(area.left() + 10, area.top() + 20, 400, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.x());
        // Each closeApp() stores a placement in the shared settings file, so the case without one
        // works only as the first. The later cases overwrite what the run before them left.
        if (c.storedRect) {
            const Rect& r = *c.storedRect;
            // The table is relative to the free area, which need not start at 0,0 when a panel
            // takes up an edge, so its corner is added to all four sides.
            stored().saveMainWindowPlacement(
                Rect{r.left + area.left(), r.top + area.top(), r.right + area.left(), r.bottom + area.top()},
                c.show,
                true);
        }
        startApp();
        // A window as wide as the screen is nudged by the width of the frame some platforms add.
        const QRect actual = mainFrame().normalGeometry();
        // The normal geometry is the one the window returns to, so the maximized case can still be
        // checked against its stored 400 by 300.
        EXPECT_EQ(actual.size(), c.expected.size());
        EXPECT_LE((actual.topLeft() - c.expected.topLeft()).manhattanLength(), 2);
        EXPECT_EQ(mainFrame().isMaximized(), c.maximized);
        closeApp();
    }
}

TEST_F(AppStartTest, CloseCommandForgetsTheAccountForTheNextStart)
{
    makeAccount("Home", {{"Work", {}}});
    startWith("Home");
    app->actions().trigger(cmd::AccountClose);
    EXPECT_FALSE(app->account().isOpen());
    EXPECT_EQ(mainFrame().windowTitle(), u"[No Account] - Quorvalen");
    // The fallback "unset" tells a key stored as empty from a key that is not there: the command
    // must write an empty path at once.
    EXPECT_EQ(stored().getString("", "DefaultAccount", "unset"), "");
    closeApp();
    // Ending the run without an open account must not put the old path back, or the start below
    // would open it again.
    EXPECT_EQ(stored().getString("", "DefaultAccount", "unset"), "");
    startApp();
    EXPECT_FALSE(app->account().isOpen());
}

TEST_F(AppStartTest, AutoSaveTickSavesAndZeroTurnsItOff)
{
    makeAccount("Home", {{"Work", {ItemBuilder().title("Draft").build()}}});
    // Set before the start, so that the run finds the interval in the settings file.
    stored().set<settings::Setting::AutoSaveInterval>(0);
    startWith("Home");
    EXPECT_FALSE(app->autoSave().isRunning());
    closeApp();

    stored().set<settings::Setting::AutoSaveInterval>(40);
    startWith("Home");
    ASSERT_TRUE(app->autoSave().isRunning());
    app->account().setTitle("Work", 1, "Saved by the timer");
    // Reads the group file while the run is still going, so neither the change in memory nor the
    // save on closing can satisfy the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return titlesOnDisk("Home", "Work").front() == "Saved by the timer"; }, 5000));
}

TEST_F(AppStartTest, RequestOfALaterStartAddsAnItemOrExplains)
{
    startApp();
    // With no account open there is nowhere to put an item, so the request ends in a message.
    app->handleRequest(SingleInstance::Request::Sticky);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages.front().first, texts::NoAccountForNote);
    closeApp();

    makeAccount("Home", {{"Work", {ItemBuilder().title("One").build()}}, {"Later", {}}});
    startWith("Home");
    // "Work" is there as the wrong choice: the new item must go to the selected group, not to the
    // first one.
    mainFrame().groupView().selectGroup("Later");
    app->handleRequest(SingleInstance::Request::Sticky);
    const std::vector<model::CToDoItem> items = app->account().itemsOfGroup("Later");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items.front().title, "To Do");
    // The request does three things for the new item: adds it, opens its note and selects it in
    // the tree.
    EXPECT_NE(app->noteCommands().notes().findNote("Later", items.front().id), nullptr);
    EXPECT_EQ(mainFrame().groupView().selectedItemId(), items.front().id);
    EXPECT_EQ(mainFrame().groupView().selectedGroup(), "Later");
}

TEST_F(AppStartTest, StickyStartWithoutAccountOffersANewOne)
{
    StartOptions sticky;
    sticky.sticky = true;
    // Declining leaves the program running without an account; the question must come exactly
    // once.
    prompts.answers = {false};
    startApp(sticky);
    ASSERT_EQ(prompts.questions.size(), 1U);
    EXPECT_EQ(prompts.questions.front(), texts::NoAccountCreateOne);
    EXPECT_FALSE(app->account().isOpen());
    closeApp();

    // Agreeing leads on to the prompt for a name, so both answers are queued before the start.
    prompts.answers = {true};
    prompts.newAccountNames = {std::string("Fresh")};
    startApp(sticky);
    EXPECT_TRUE(app->account().isOpen());
    EXPECT_EQ(app->account().accountName(), "Fresh");
}

} // namespace
} // namespace quorvalen::gui::test
