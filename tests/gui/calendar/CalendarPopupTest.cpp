// The pop-up calendar: one at a time, on screen and focused, gone on Escape, on a click elsewhere
// and before the new-item sheet of an empty day opens.

#include "gui/calendar/CalendarPopup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "CalendarFixture.h"

namespace quorvalen::gui::test {
namespace {

class CalendarPopupTest : public CalendarFixture
{
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        CalendarHost host = recordingHost();
        // What a day opens must find the pop-up gone.
        const auto record = host.newItemOn;
        host.newItemOn = [this, record](QDate date) {
            openWhileHandled = popup->isOpen() && popup->calendar()->isVisible();
            record(date);
        };
        popup = std::make_unique<CalendarPopup>(*account, clock, std::move(host));
    }

    CCalendarCtrl& openPopup(QPoint at = {100, 100})
    {
        popup->open(at);
        CCalendarCtrl* calendar = popup->calendar();
        EXPECT_NE(calendar, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(calendar));
        return *calendar;
    }

    // Closed and its window deleted.
    bool gone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !popup->isOpen();
    }

    std::unique_ptr<CalendarPopup> popup;
    bool openWhileHandled = true;
};

TEST_F(CalendarPopupTest, OpensOnceOnScreenOnTopAndFocused)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CCalendarCtrl& calendar = openPopup(screen.bottomRight() - QPoint(50, 50));
    EXPECT_EQ(calendar.size(), QSize(CalendarPopup::Size, CalendarPopup::Size));
    EXPECT_TRUE(screen.contains(calendar.geometry()));
    EXPECT_TRUE(calendar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::focusWidget(), &calendar);
    EXPECT_EQ(calendar.contextMenu(), nullptr);
    // Today's month, today selected, and the day with an item marked.
    EXPECT_EQ(calendar.shown(), (finders::CalendarMonth{2020, 9, 13}));
    EXPECT_EQ(calendar.itemsOn(20).size(), 1U);

    popup->open({10, 10});
    EXPECT_EQ(popup->calendar(), &calendar);
}

TEST_F(CalendarPopupTest, ClosesOnEscapeAndOnAClickElsewhere)
{
    CCalendarCtrl& calendar = openPopup();
    QTest::keyClick(&calendar, Qt::Key_PageDown);
    QTest::keyClick(&calendar, Qt::Key_Escape);
    EXPECT_TRUE(gone());

    // Opened again it starts on today once more.
    QWidget other;
    other.setGeometry(400, 400, 200, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    CCalendarCtrl& again = openPopup();
    EXPECT_EQ(again.shown().month, 9);
    // Through the window system, as the desktop delivers it: the open pop-up sees the click first.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(gone());
    EXPECT_TRUE(details.empty());
    EXPECT_TRUE(newItems.empty());
}

TEST_F(CalendarPopupTest, AnEmptyDayClosesThePopupBeforeItsNewItemStarts)
{
    CCalendarCtrl& calendar = openPopup();
    QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.dayRect(1).center());
    EXPECT_TRUE(gone());
    ASSERT_TRUE(QTest::qWaitFor([this] { return newItems.size() == 1; }));
    EXPECT_EQ(newItems.front(), QDate(2020, 9, 1));
    EXPECT_FALSE(openWhileHandled);

    CCalendarCtrl& next = openPopup();
    QTest::mouseDClick(&next, Qt::LeftButton, {}, next.dayRect(20).center());
    EXPECT_TRUE(gone());
    ASSERT_TRUE(QTest::qWaitFor([this] { return details.size() == 1; }));
    EXPECT_EQ(details.front(), (Opened{QDate(2020, 9, 20), {"Work:this month"}}));
}

} // namespace
} // namespace quorvalen::gui::test
