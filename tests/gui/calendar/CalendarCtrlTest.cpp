// The embedded month calendar with real mouse and key events: where its days are, how keys and the
// month buttons move it, what a day opens, and what is drawn selected.

#include "gui/calendar/CalendarCtrl.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include "CalendarFixture.h"
#include "gui/calendar/CalendarPainter.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"

namespace quorvalen::gui::test {
namespace {

using finders::CalendarMonth;

// Puts a real calendar in a shown, active window on top of the data and the recording host of
// CalendarFixture. The tests send events to the calendar and then read either its own state or the
// details and newItems lists that the host callbacks fill.
class CalendarCtrlTest : public CalendarFixture
{
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        calendar = new CCalendarCtrl(*account, clock, CCalendarCtrl::Kind::Embedded, &actions, &window);
        calendar->setHost(recordingHost());
        auto* layout = new QVBoxLayout(&window);
        // Without margins the calendar fills the window, so resizing the window to a size gives
        // the calendar exactly that size.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(calendar);
        window.resize(700, 500);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. The ASSERT stops the test here rather than
        // letting later key checks fail for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        calendar->setFocus();
    }

    void showMonth(int year, int month, int day) { calendar->setShown({year, month, day}); }
    QPoint centreOf(int day) const { return calendar->dayRect(day).center(); }

    // How many pixels of the grid are drawn in the highlight colour, which no other part uses.
    int highlightedPixels()
    {
        // Renders the widget into an image, so the count does not depend on what covers the window
        // on screen.
        const QImage image = calendar->grab().toImage();
        const QRect grid = calendar->layout().grid();
        int count = 0;
        // QRect::bottom() and right() are the last pixels inside the rectangle, so the loops
        // include them.
        for (int y = grid.top(); y <= grid.bottom(); ++y) {
            for (int x = grid.left(); x <= grid.right(); ++x) {
                count += image.pixelColor(x, y) == Marked ? 1 : 0;
            }
        }
        return count;
    }

    // Only has meaning once a test has set it as the palette's Highlight colour. Without that step
    // highlightedPixels() has nothing to find.
    static constexpr QColor Marked{255, 0, 255};
    // Declared before window, so it is destroyed after it. The calendar is a child of window and
    // holds a pointer to these actions, which therefore outlive it.
    CommandActions actions;
    QWidget window;
    CCalendarCtrl* calendar = nullptr;
};

TEST_F(CalendarCtrlTest, EveryDayIsFoundWhereItIsLaidOut)
{
    struct Case
    {
        QSize size;
        CalendarMonth month;
    };
    // January 2000 starts on a Saturday and fills all six rows; February 2015 fills only four.
    const Case cases[] = {{{700, 500}, {2000, 1, 1}},
                          {{225, 225}, {2000, 1, 1}},
                          {{151, 333}, {2015, 2, 1}},
                          {{1003, 277}, {2000, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " " << c.month.month);
        window.resize(c.size);
        // The layout passes a new window size on through events, so the test waits for it before
        // it asks for any rectangle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->size() == c.size; }, 5000));
        calendar->setShown(c.month);
        const int length = finders::daysInMonth(c.month.year, c.month.month);
        const CalendarLayout layout = calendar->layout();
        for (int day = 1; day <= length; ++day) {
            // Checks both directions: the rectangle given for a day must be inside the widget and
            // below the weekday names, and its extreme corners must map back to the same day. An
            // off-by-one at a cell edge fails at a corner even where the centre still works.
            const QRect cell = calendar->dayRect(day);
            ASSERT_FALSE(cell.isEmpty()) << day;
            EXPECT_TRUE(calendar->rect().contains(cell)) << day;
            EXPECT_GT(cell.top(), layout.weekdayRow.bottom()) << day;
            for (const QPoint& corner : {cell.topLeft(), cell.bottomRight(), cell.center()}) {
                EXPECT_EQ(calendar->dayAt(corner), day);
            }
        }
        EXPECT_TRUE(calendar->dayRect(length + 1).isEmpty());
        EXPECT_EQ(calendar->dayAt(layout.title.center()), 0);
        EXPECT_EQ(calendar->dayAt(layout.weekdayRow.center()), 0);
        // Row 5, column 6 is the last of the 42 cells, counted from zero. Even January 2000 leaves
        // it free: 6 blank cells before the 1st plus 31 days use 37.
        EXPECT_EQ(calendar->dayAt(layout.weekCell(5, 6).center()), 0); // after the last day
        // A click selects what the hit test finds.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(length).center());
        // Each case starts with day 1 selected, so finding the last day here shows that the click
        // changed the selection.
        EXPECT_EQ(calendar->shown().selectedDay, length);
    }
}

TEST_F(CalendarCtrlTest, KeysMoveTheSelectedDayAcrossMonths)
{
    struct Case
    {
        CalendarMonth from;
        Qt::Key key;
        CalendarMonth to;
    };
    // The page keys keep the day number if the target month has it and fall back to day 1 if not.
    // The arrows count real days: 28 February 2000 plus 7 passes the 29th and lands on 6 March,
    // and 3 March minus 7 lands on 25 February.
    const Case cases[] = {
        {{2000, 3, 31}, Qt::Key_PageDown, {2000, 4, 1}}, // April has no 31st
        {{2000, 3, 30}, Qt::Key_PageUp, {2000, 2, 1}},
        {{2000, 3, 15}, Qt::Key_PageUp, {2000, 2, 15}},
        {{2000, 12, 15}, Qt::Key_PageDown, {2001, 1, 15}},
        {{2000, 3, 1}, Qt::Key_Left, {2000, 2, 29}},
        {{2000, 12, 31}, Qt::Key_Right, {2001, 1, 1}},
        {{2000, 3, 10}, Qt::Key_Right, {2000, 3, 11}},
        {{2000, 3, 3}, Qt::Key_Up, {2000, 2, 25}},
        {{2000, 2, 28}, Qt::Key_Down, {2000, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.year << "-" << c.from.month << "-" << c.from.selectedDay << " key "
                                        << c.key);
        // Each case sets its own start, so no case depends on where the previous key led.
        calendar->setShown(c.from);
        QTest::keyClick(calendar, c.key);
        EXPECT_EQ(calendar->shown(), c.to);
    }
    // A new month brings its own items.
    showMonth(2000, 2, 29);
    // 29 February has an item and 29 March has none. An empty list for day 29 after the step shows
    // that February's items are no longer used.
    QTest::keyClick(calendar, Qt::Key_PageDown);
    EXPECT_EQ(calendar->itemsOn(14).size(), 1U);
    EXPECT_TRUE(calendar->itemsOn(29).empty());
}

TEST_F(CalendarCtrlTest, MonthButtonsStepMonthsWithTheLeftButtonAndYearsWithTheRight)
{
    showMonth(2000, 3, 31);
    // The two points are taken once and reused after each step, so the test relies on the buttons
    // staying in place from month to month.
    const CalendarLayout layout = calendar->layout();
    const QPoint next = layout.nextButton.center();
    const QPoint previous = layout.previousButton.center();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, next);
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2000, 4, 1}));
    // Going back does not restore the 31st. The step to April already replaced the day with 1, and
    // the earlier choice is not remembered.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, previous);
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2000, 3, 1}));
    QTest::mouseClick(calendar, Qt::RightButton, {}, next);
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2001, 3, 1}));
    QTest::mouseClick(calendar, Qt::RightButton, {}, previous);
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2000, 3, 1}));
    EXPECT_FALSE(calendar->contextMenu()->isVisible()); // the right button on a month button has no menu
    // A press that leaves the button before its release does nothing.
    QTest::mousePress(calendar, Qt::LeftButton, {}, next);
    // The release lands on day 10, yet the selection must stay on day 1: the gesture neither steps
    // the month nor selects the day it ends on.
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, centreOf(10));
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2000, 3, 1}));
}

TEST_F(CalendarCtrlTest, ADayOpensItsItemsOrANewItem)
{
    showMonth(2000, 3, 1);
    // The last second of a day is still that day; the next midnight starts the next one.
    QTest::mouseDClick(calendar, Qt::LeftButton, {}, centreOf(14));
    QTest::mouseDClick(calendar, Qt::LeftButton, {}, centreOf(15));
    QTest::mouseDClick(calendar, Qt::LeftButton, {}, centreOf(16));
    // The double click on the 16th left that day selected, so Left moves to the 15th and Return
    // opens it. This is the second entry for the 15th in the expected list.
    QTest::keyClick(calendar, Qt::Key_Left);
    QTest::keyClick(calendar, Qt::Key_Return);
    EXPECT_EQ(details,
              (std::vector<Opened>{{QDate(2000, 3, 14), {"Work:late"}},
                                   {QDate(2000, 3, 15), {"Home:midnight"}},
                                   {QDate(2000, 3, 15), {"Home:midnight"}}}));
    // The 16th has no items, so it goes to the new-item callback and does not appear among the
    // details.
    EXPECT_EQ(newItems, std::vector<QDate>{QDate(2000, 3, 16)});
}

TEST_F(CalendarCtrlTest, LeapDayAfterAYearStepIsNotSelectedAnywhere)
{
    QPalette palette = calendar->palette();
    // Without a colour group argument setColor() changes the active, inactive and disabled groups
    // alike, so the marker colour applies in any window state.
    palette.setColor(QPalette::Highlight, Marked);
    calendar->setPalette(palette);
    showMonth(2000, 2, 29);
    ASSERT_TRUE(calendar->hasFocus());
    // The positive count proves that the marker colour is really drawn. Without it the zero
    // expected after the year step would prove nothing.
    EXPECT_GT(highlightedPixels(), 0);
    EXPECT_TRUE(calendar->selectedDayHasItems());

    // A year step keeps the day number, unlike a month step, which falls back to 1. The calendar
    // now holds 29 February 2001, a date that does not exist, and must treat it as no selection at
    // all.
    calendar->nextYear();
    EXPECT_EQ(calendar->shown(), (CalendarMonth{2001, 2, 29}));
    EXPECT_FALSE(calendar->selectedDayShown());
    EXPECT_FALSE(calendar->selectedDayHasItems());
    EXPECT_EQ(highlightedPixels(), 0);
    // Nothing to open, and no 29 February 2001 to start an item on.
    QTest::keyClick(calendar, Qt::Key_Return);
    calendar->newItemOnSelectedDay();
    EXPECT_TRUE(newItems.empty());

    // Selecting a day that exists ends this state and brings the highlight back.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, centreOf(10));
    EXPECT_TRUE(calendar->selectedDayShown());
    EXPECT_GT(highlightedPixels(), 0);
}

TEST_F(CalendarCtrlTest, ContextMenuSelectsTheDayUnderThePointer)
{
    showMonth(2000, 3, 1);
    const QPoint at = centreOf(14);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, calendar->mapToGlobal(at));
    // The event is sent directly to the calendar with both local and global positions. Day 1 was
    // selected before, so day 14 afterwards comes from the position under the pointer.
    QApplication::sendEvent(calendar, &event);
    QMenu* menu = calendar->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(calendar->shown().selectedDay, 14);
    std::vector<int> ids;
    for (const QAction* entry : menu->actions()) {
        // Separators become cmd::None, so the comparison covers their place in the menu as well as
        // the order of the commands.
        ids.push_back(entry->isSeparator() ? cmd::None : entry->data().toInt());
    }
    EXPECT_EQ(ids,
              (std::vector<int>{cmd::NewItemOnDay,
                                cmd::ViewDayDetails,
                                cmd::None,
                                cmd::NextMonth,
                                cmd::PreviousMonth,
                                cmd::NextYear,
                                cmd::PreviousYear}));
    menu->close();
}

// The contrast of two colours as accessibility guidelines measure it, from 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is first converted from its stored sRGB value to linear
    // light, then weighted. The weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value first makes the order of the arguments irrelevant. Black and white
    // give (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(CalendarColours, TodayStaysReadableOnLightAndDarkBackgrounds)
{
    for (const QColor& base :
         {QColor(Qt::white), QColor(0xf6, 0xf5, 0xf4), QColor(0x2d, 0x2d, 0x2d), QColor(Qt::black)}) {
        QPalette palette;
        palette.setColor(QPalette::Base, base);
        // 4.5 is the minimum contrast that the WCAG guidelines ask for normal-sized text at level
        // AA.
        EXPECT_GE(contrast(todayColour(palette), base), 4.5) << base.name().toStdString();
    }
}

} // namespace
} // namespace quorvalen::gui::test
