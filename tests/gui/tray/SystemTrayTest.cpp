// The tray icon's menu and clicks, headless: the menu's entries and QuickList section, and which
// action a single and a double click take.

#include "gui/tray/SystemTray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui {
namespace {

using test::ItemBuilder;

// One vector, ran, collects both command ids and the host's callbacks, so a test can check what
// ran and in which order. Choices from the QuickList go to chosen by index, and the due count is
// handed to the tray from a plain field the tests set.
class SystemTrayTest : public test::AccountFixture
{
protected:
    SystemTrayTest()
    {
        // These three commands are the ones whose menu entries are expected enabled below; the
        // other four entries are expected as off.
        for (const int id : {cmd::HideWindow, cmd::MakeItemAndNote, cmd::ExitFromTray}) {
            actions.setHandler(id, [this, id] { ran.push_back(id); });
        }
        TrayHost host;
        host.bringMainWindowToFront = [this] {
            ran.push_back(Front);
        };
        host.raiseNotes = [this] {
            ran.push_back(Notes);
        };
        host.chooseQuickListEntry = [this](std::size_t index) {
            chosen.push_back(index);
        };
        host.dueTodayCount = [this] {
            return dueToday;
        };
        // The base fixture has already made the account by now. The callbacks moved in here hold
        // this fixture's address, so the tray must not outlive it.
        tray = std::make_unique<CSystemTray>(settings, actions, quickList, *account, std::move(host), nullptr);
        tray->setClickInterval(40);
    }

    // The menu as text: "-" a separator, "[title]" a section, "*" the default entry, "(off)" disabled.
    QStringList shownMenu()
    {
        // Rebuilt on each call, so changes to the settings or the list show up without opening the
        // menu.
        tray->rebuildMenu();
        QStringList lines;
        for (const QAction* entry : tray->menu().actions()) {
            // Qt makes a section out of a separator that has text, so the text tells the two
            // apart.
            QString line = entry->isSeparator() ? (entry->text().isEmpty() ? QStringLiteral("-")
                                                                           : QStringLiteral("[%1]").arg(entry->text()))
                                                : entry->text();
            if (entry == tray->menu().defaultAction()) {
                line += u'*';
            }
            if (!entry->isSeparator() && !entry->isEnabled()) {
                line += QStringLiteral(" (off)");
            }
            lines << line;
        }
        return lines;
    }

    // These share ran with the command ids, so neither value may equal an id handled above.
    static constexpr int Front = 1;
    static constexpr int Notes = 2;
    CommandActions actions;
    std::vector<int> ran;
    std::vector<std::size_t> chosen;
    std::size_t dueToday = 0;
    // Declared last and so destroyed first, while the actions and vectors it reaches are still
    // there.
    std::unique_ptr<CSystemTray> tray;
};

TEST_F(SystemTrayTest, TheMenuListsItsEntriesThenTheQuickList)
{
    makeAccount("Home",
                {{"Work",
                  {ItemBuilder().id(1).title("Plan & do").quickList(),
                   ItemBuilder().id(2).title("Shown").quickList().noteShown(),
                   ItemBuilder().id(3).title("Not listed")}}});
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    const QStringList fixed{QStringLiteral("Show/Hide Quorvalen Window*"),
                            QStringLiteral("Preferences... (off)"),
                            QStringLiteral("Make Item And Note"),
                            QStringLiteral("Today's Tasks (off)"),
                            QStringLiteral("Find Items... (off)"),
                            QStringLiteral("-"),
                            QStringLiteral("About Quorvalen... (off)"),
                            QStringLiteral("Exit Quorvalen")};
    // A single ampersand in a menu text marks a mnemonic, so the title's own one is expected
    // doubled.
    const QStringList withList =
        fixed + QStringList{QStringLiteral("[QuickList]"), QStringLiteral("Plan && do"), QStringLiteral("Shown")};
    EXPECT_EQ(shownMenu(), withList);
    EXPECT_EQ(tray->menu().actions().back()->statusTip(), QStringLiteral("Remove note for 'Shown'"));
    // The index counts within the QuickList and not in the menu: this entry is the eleventh, after
    // eight fixed ones, the title and "Plan && do", yet it gives 1.
    tray->menu().actions().back()->trigger();
    EXPECT_EQ(chosen, std::vector<std::size_t>{1});

    settings.set<settings::Setting::DoubleClickAction>(1);
    account->removeFromQuickList("Work", 1);
    account->removeFromQuickList("Work", 2);
    QStringList empty = fixed;
    // Double-click action 1 moves the default mark from the first entry to the third.
    empty[0] = QStringLiteral("Show/Hide Quorvalen Window");
    empty[2] = QStringLiteral("Make Item And Note*");
    const QStringList emptyList = empty + QStringList{QStringLiteral("[QuickList Is Empty]")};
    EXPECT_EQ(shownMenu(), emptyList);

    settings.set<settings::Setting::UseQuickList>(false);
    EXPECT_EQ(shownMenu(), empty);
}

// With the pointer on a QuickList entry the main window's status bar says what choosing it does;
// an empty QuickList shows its title.
TEST_F(SystemTrayTest, TheQuickListSpeaksInTheStatusBarAndShowsWhenEmpty)
{
    makeAccount("Home", {{"Work", {ItemBuilder().id(1).title("Plan").quickList()}}});
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    QMainWindow owner;
    owner.statusBar()->show();
    owner.show();
    // A second tray, as the fixture's one has no owner window whose status bar could speak. Its
    // host has no callbacks, so no entry is chosen here.
    CSystemTray ownTray(settings, actions, quickList, *account, {}, &owner);
    QMenu& menu = ownTray.menu();
    const auto openMenu = [&menu] {
        menu.popup(QPoint(100, 100));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    };
    openMenu();
    // Looked up after opening, as the entries can change between openings; the second one below
    // must show the shorter list with no rebuildMenu() call.
    QAction* entry = menu.actions().back();
    ASSERT_EQ(entry->text(), QStringLiteral("Plan"));
    QTest::mouseMove(&menu, menu.actionGeometry(entry).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.statusBar()->currentMessage() == u"Set note for 'Plan'"; }, 2000))
        << owner.statusBar()->currentMessage().toStdString();
    menu.close();
    EXPECT_TRUE(owner.statusBar()->currentMessage().isEmpty());

    account->removeFromQuickList("Work", 1);
    openMenu();
    QAction* title = menu.actions().back();
    ASSERT_EQ(title->text(), QStringLiteral("QuickList Is Empty"));
    // The title is a separator, and QMenu by default collapses separators at the end of a menu,
    // which would leave it without height.
    EXPECT_GT(menu.actionGeometry(title).height(), 0) << "the empty list's title is shown";
    menu.close();
}

TEST_F(SystemTrayTest, TheTipCountsWhatIsDueToday)
{
    EXPECT_EQ(tray->icon().toolTip(), QStringLiteral("Things To Do"));
    dueToday = 3;
    tray->updateTip();
    EXPECT_EQ(tray->icon().toolTip(), QStringLiteral("Things To Do - 3 due today"));

    // As a listener it follows the account's changes by itself, nothing polling it.
    makeAccount("Home", {{"Work", {ItemBuilder().id(1).title("a")}}});
    account->addListener(*tray);
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    // Set before the account changes, because the tray may ask for the number as soon as it hears
    // of the change. The number is this field's and is not counted from the items.
    dueToday = 4;
    account->addItem("Work", ItemBuilder().title("b"));
    const auto tipBecomes = [this](const QString& tip) {
        return QTest::qWaitFor([&] { return tray->icon().toolTip() == tip; }, 10000);
    };
    EXPECT_TRUE(tipBecomes(QStringLiteral("Things To Do - 4 due today")));
    dueToday = 0;
    account->deleteItem("Work", 1);
    EXPECT_TRUE(tipBecomes(QStringLiteral("Things To Do")));
    // The tray is destroyed before the base fixture's account, which must not be left with a
    // listener that is gone.
    account->removeListener(*tray);
}

TEST_F(SystemTrayTest, ASingleClickWaitsForTheDoubleClickTime)
{
    struct Case
    {
        const char* what;
        std::int32_t leftClickAction;
        bool secondClick;
        std::vector<int> expected;
    };
    // With left-click action 1 a single click gives HideWindow and Notes, but the double click
    // gives HideWindow alone; a leftover single click would show as extra entries.
    const Case cases[] = {
        {"front with notes", 0, false, {Front, Notes}},
        {"show or hide with notes", 1, false, {cmd::HideWindow, Notes}},
        {"calendar, not yet there", 2, false, {Front}},
        {"notes only", 7, false, {Notes}},
        {"a double click is only a double click", 1, true, {cmd::HideWindow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.set<settings::Setting::LeftClickAction>(c.leftClickAction);
        ran.clear();
        tray->onActivated(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(ran.empty()); // nothing before the double-click time has passed
        if (c.secondClick) {
            // A double click arrives here as two triggers and then the double click itself; the
            // single click pending from the first trigger must be dropped.
            tray->onActivated(QSystemTrayIcon::Trigger);
            tray->onActivated(QSystemTrayIcon::DoubleClick);
        }
        // Once the double-click time is over; a wrong action would not be undone by waiting longer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() >= c.expected.size(); }, 5000));
        EXPECT_EQ(ran, c.expected);
    }
}

} // namespace
} // namespace quorvalen::gui
