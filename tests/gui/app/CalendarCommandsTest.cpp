// The calendar in the program: its commands act on the right pane's calendar while it shows, and
// every way to a day (the commands, the header, the tray's pop-up) ends in the sheet or the day's
// list.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include "AppFixture.h"
#include "gui/app/DayDetailsWindow.h"
#include "gui/app/ItemCommands.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/calendar/CalendarPopup.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/lists/ItemListDlg.h"
#include "gui/tray/SystemTray.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using finders::CalendarMonth;
using quorvalen::test::ItemBuilder;

// The tests run with TZ=UTC.
constexpr Time NoonOf29February2000 = 951825600;
constexpr Time MidnightOf10March2000 = 952646400;
constexpr Time MidnightOf1September2020 = 1598918400;
constexpr int CalendarLeftClick = 2;

class CalendarCommandsTest : public AppFixture
{
protected:
    void startHome()
    {
        makeAccount("Home", {{"Work", {ItemBuilder().title("leap").due(NoonOf29February2000).build()}}, {"Spare", {}}});
        startWith("Home");
        activateMainFrame();
    }
    CCalendarCtrl& showCalendar()
    {
        app->actions().trigger(cmd::CalendarView);
        return *mainFrame().itemView().calendar();
    }
    // Every sheet is cancelled; its due time is kept, and whether the pop-up was still open.
    void recordSheets()
    {
        app->itemCommands().setSheetRunner([this](CNewItemSheet& sheet) {
            sheetDue.push_back(sheet.item().reminder.dueTime);
            popupOpenAtSheet = app->calendarPopup().isOpen() && app->calendarPopup().calendar()->isVisible();
            return false;
        });
    }

    std::vector<Time> sheetDue;
    bool popupOpenAtSheet = true;
};

TEST_F(CalendarCommandsTest, CommandsActOnTheShownCalendarAndFollowItsSelectedDay)
{
    using namespace cmd;
    startHome();
    const std::vector<int> steps = {NextMonth, PreviousMonth, NextYear, PreviousYear};
    for (const int id : steps) {
        EXPECT_FALSE(command(id).isEnabled()) << id << ": no calendar shows";
    }
    CCalendarCtrl& calendar = showCalendar();
    calendar.setShown({2000, 2, 29});
    for (const int id : {NewItemOnDay, ViewDayDetails, NextMonth, PreviousMonth, NextYear, PreviousYear}) {
        EXPECT_TRUE(command(id).isEnabled()) << id;
    }
    app->actions().trigger(NextYear);
    EXPECT_EQ(calendar.shown(), (CalendarMonth{2001, 2, 29}));
    EXPECT_FALSE(command(NewItemOnDay).isEnabled()); // 2001 has no 29 February
    EXPECT_FALSE(command(ViewDayDetails).isEnabled());
    app->actions().trigger(PreviousYear);
    app->actions().trigger(NextMonth);
    EXPECT_EQ(calendar.shown(), (CalendarMonth{2000, 3, 29}));
    EXPECT_FALSE(command(ViewDayDetails).isEnabled()); // no items that day
    app->actions().trigger(PreviousMonth);

    app->actions().trigger(ViewDayDetails);
    const CItemListDlg* details = app->dayDetails().window();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->windowTitle(), QStringLiteral("Calendar Details - Tuesday, February 29, 2000"));
    EXPECT_EQ(details->list().rowCountShown(), 1);

    // Away from the calendar it keeps its month for the next showing.
    app->actions().trigger(ContentView);
    EXPECT_FALSE(command(NextMonth).isEnabled());
    EXPECT_EQ(showCalendar().shown(), (CalendarMonth{2000, 2, 29}));
}

TEST_F(CalendarCommandsTest, ANewItemOnADayIsDueThatDayWhicheverWayItStarts)
{
    startHome();
    recordSheets();
    CCalendarCtrl& calendar = showCalendar();
    calendar.setShown({2000, 3, 10});
    app->actions().trigger(cmd::NewItemOnDay);
    QTest::mouseClick(mainFrame().itemView().header(), Qt::LeftButton);
    EXPECT_EQ(sheetDue, (std::vector<Time>{MidnightOf10March2000, MidnightOf10March2000}));

    // The tray's single click opens the pop-up; an empty day there closes it and starts the item.
    sheetDue.clear();
    app->settings().set<settings::Setting::LeftClickAction>(CalendarLeftClick);
    app->tray().setClickInterval(1);
    app->tray().onActivated(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->calendarPopup().isOpen(); }));
    CCalendarCtrl& popup = *app->calendarPopup().calendar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QTest::mouseDClick(&popup, Qt::LeftButton, {}, popup.dayRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheetDue.empty(); }));
    EXPECT_EQ(sheetDue, std::vector<Time>{MidnightOf1September2020});
    EXPECT_FALSE(popupOpenAtSheet);
}

} // namespace
} // namespace quorvalen::gui::test
