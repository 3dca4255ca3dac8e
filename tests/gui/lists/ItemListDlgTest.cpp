// The list window of the finders and Things To Do Today built on it.

#include "gui/lists/ItemListDlg.h"

#include <memory>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "ListsFixture.h"
#include "core/finders/DueItems.h"
#include "core/settings/AppSettings.h"
#include "gui/lists/TodayWindow.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;
using Titles = std::vector<std::string>;

// The widget tests run in UTC; the fixture clock stands at 2020-09-13 12:26:40.
constexpr Time Sep12At0900 = 1599901200;
constexpr Time Sep13LastSecond = 1600041599;

class ItemListDlgTest : public quorvalen::test::AccountFixture
{
protected:
    // "Work": Alpha tonight (due 23:59:59 today), beta overdue (yesterday), tomorrow (00:00:00
    // tomorrow), done (yesterday, done), undated.
    void SetUp() override
    {
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("Alpha tonight").due(Sep13LastSecond),
                       ItemBuilder().id(2).title("beta overdue").due(Sep12At0900),
                       ItemBuilder().id(3).title("tomorrow").due(Sep13LastSecond + 1),
                       ItemBuilder().id(4).title("done").due(Sep12At0900).done(),
                       ItemBuilder().id(5).title("undated")}}});
        today = std::make_unique<TodayWindow>(*account, settings, prompts, clock, menu, nullptr);
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }
    void TearDown() override { today.reset(); }

    [[nodiscard]] CItemListDlg& window() const { return *today->window(); }
    [[nodiscard]] Titles rows() const { return rowTitles(window().list()); }

    RecordingListMenu menu;
    std::unique_ptr<TodayWindow> today;
};

TEST_F(ItemListDlgTest, TodayListsWhatIsDueByTonightAndReplacesItsRowsOnEveryRun)
{
    settings.set<settings::Setting::TodaySortCol>(2); // by date
    today->run();
    ASSERT_NE(today->window(), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), u"Quorvalen - Things To Do Today"_s);
    EXPECT_EQ(rows(), (Titles{"beta overdue", "Alpha tonight"}));

    // A header click sorts and is remembered.
    QHeaderView& header = *window().list().header();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(rows(), (Titles{"Alpha tonight", "beta overdue"}));
    EXPECT_EQ(settings.get<settings::Setting::TodaySortCol>(), 0);

    account->setDone("Work", 2, true);
    account->setDueTime("Work", 3, Sep13LastSecond);
    today->run();
    EXPECT_EQ(rows(), (Titles{"Alpha tonight", "tomorrow"}));

    account->setDone("Work", 1, true);
    account->setDone("Work", 3, true);
    today->run();
    EXPECT_EQ(messageTexts(), Titles{std::string(finders::NothingDueToday)});
    EXPECT_FALSE(window().isVisible());
}

TEST_F(ItemListDlgTest, NothingDueShowsTheMessageAndMakesNoWindow)
{
    clock.set(Sep12At0900 - 86400); // the day before the earliest due time
    today->run();
    EXPECT_EQ(messageTexts(), Titles{std::string(finders::NothingDueToday)});
    EXPECT_EQ(today->window(), nullptr);
}

TEST_F(ItemListDlgTest, TheWindowKeepsItsPlaceAndShowValueWithTheAccount)
{
    today->run();
    window().setGeometry(120, 90, 420, 260);
    const Rect placed{120, 90, 540, 350};
    account->closeAccount();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().list().model()->rowCount(), 0);
    auto stored = settings.loadWindowPlacement(std::string(settings::TodayWindowPlacement));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rect, placed);
    EXPECT_EQ(stored->show, settings::show::Shown);

    // Shown when the account closed: back with it, filled anew.
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(rows(), (Titles{"Alpha tonight", "beta overdue"}));

    QTest::mouseClick(&window().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window().isVisible());
    account->closeAccount();
    stored = settings.loadWindowPlacement(std::string(settings::TodayWindowPlacement));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->show, settings::show::Hide);
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(messageTexts().empty()); // never a message when it comes back by itself
}

TEST_F(ItemListDlgTest, AStoredPlaceIsUsedByTheFirstShow)
{
    settings.saveWindowPlacement(std::string(settings::TodayWindowPlacement), {40, 50, 540, 350}, settings::show::Hide);
    today->run();
    EXPECT_EQ(window().geometry(), QRect(40, 50, 500, 300));
}

TEST_F(ItemListDlgTest, LayoutMinimumWidthAndTheButtons)
{
    CItemListDlg dialog(u"Calendar Details - 13"_s, *account, prompts, clock, menu);
    dialog.fill(finders::thingsToDoToday(*account, clock.now()));
    dialog.showWindow(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.placement().shown);

    dialog.resize(200, 300);
    EXPECT_EQ(dialog.width(), CItemListDlg::MinimumWidth);
    dialog.resize(500, 300);
    // The list fills the window above the buttons; Actions at the left, Close at the right.
    const QRect list = dialog.list().geometry();
    const QRect actions = dialog.actionsButton().geometry();
    const QRect close = dialog.closeButton().geometry();
    EXPECT_EQ(list.topLeft(), QPoint(5, 5));
    EXPECT_EQ(list.right(), 500 - 3);
    EXPECT_EQ(actions.left(), 5);
    EXPECT_EQ(close.right(), 500 - 3);
    EXPECT_EQ(actions.bottom(), 300 - 8);
    EXPECT_EQ(close.bottom(), 300 - 8);
    EXPECT_EQ(actions.top() - list.bottom() - 1, 10);
    EXPECT_GE(actions.width(), 70);

    // Actions asks for the list's menu standing on the button; a right click on a row below it.
    QTest::mouseClick(&dialog.actionsButton(), Qt::LeftButton);
    clickRow(dialog.list(), 0);
    const QPoint onRow = dialog.list().visualRect(dialog.list().model()->index(0, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onRow, dialog.list().viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(dialog.list().viewport(), &rightClick);
    ASSERT_EQ(menu.requests.size(), 2U);
    EXPECT_EQ(menu.requests[0].list, &dialog.list());
    EXPECT_EQ(menu.requests[0].anchor, MenuAnchor::BottomLeft);
    EXPECT_EQ(menu.requests[0].globalPos, dialog.actionsButton().mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(menu.requests[1].anchor, MenuAnchor::TopLeft);

    // Escape hides it as Close does; the place stays for saving.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.placement().shown);
    EXPECT_TRUE(dialog.placement().rect);
}

} // namespace
} // namespace quorvalen::gui::test
