#include "gui/calendar/CalendarPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "core/views/ScreenGeometry.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

CalendarPopup::CalendarPopup(const model::CToDoAccount& account, const Clock& clock, CalendarHost host, QObject* parent)
    : QObject(parent)
    , m_account(account)
    , m_clock(clock)
    , m_host(std::move(host))
{}

CalendarPopup::~CalendarPopup()
{
    // The window has no parent to delete it. If it is already gone the pointer is null, and
    // deleting null does nothing.
    delete m_calendar.data();
}

void CalendarPopup::open(QPoint topLeft)
{
    if (isOpen()) {
        m_calendar->raise();
        return;
    }
    m_calendar = new CCalendarCtrl(m_account, m_clock, CCalendarCtrl::Kind::Popup, nullptr);
    // What a day opens comes after the pop-up has gone, from the event loop: a sheet run from
    // inside the closing window's own event would outlive it.
    CalendarHost deferred;
    deferred.newItemOn = [this](QDate date) {
        // With this as the context object, a queued call is dropped if the CalendarPopup is
        // destroyed first.
        QTimer::singleShot(0, this, [this, date] {
            if (m_host.newItemOn) {
                m_host.newItemOn(date);
            }
        });
    };
    deferred.openDayDetails = [this](QDate date, const std::vector<finders::FoundItem>& items) {
        if (m_calendar) {
            m_calendar->close(); // the details window takes the focus anyway
        }
        // The items are captured by copy, because the reference need not be valid once this
        // callback has returned.
        QTimer::singleShot(0, this, [this, date, items] {
            if (m_host.openDayDetails) {
                m_host.openDayDetails(date, items);
            }
        });
    };
    m_calendar->setHost(std::move(deferred));
    m_calendar->setGeometry(keptOnScreen(QRect(topLeft, QSize(Size, Size))));
    m_calendar->show();
    m_calendar->raise();
    m_calendar->activateWindow();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

QRect CalendarPopup::keptOnScreen(const QRect& rect)
{
    std::vector<Rect> screens;
    std::size_t primary = 0;
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primaryScreen) {
            // Taken before the push, so it is the index this screen is about to get.
            primary = screens.size();
        }
        screens.push_back(toRect(screen->availableGeometry()));
    }
    if (screens.empty()) {
        return rect;
    }
    return toQRect(views::fitRectToScreens(toRect(rect), screens, primary));
}

} // namespace quorvalen::gui
