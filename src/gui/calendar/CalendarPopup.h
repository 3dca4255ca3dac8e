#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "core/base/Clock.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/calendar/CalendarHost.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

// The program's one pop-up calendar, opened from the tray and the desktop-wide key: a small month
// calendar above every window that goes away when it loses the focus. Its window is made anew on
// each opening, so it always starts on today.
class CalendarPopup final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Size = 225;

    CalendarPopup(const model::CToDoAccount& account, const Clock& clock, CalendarHost host, QObject* parent = nullptr);
    ~CalendarPopup() override;

    // Opens the pop-up with its top-left corner at a screen position, moved onto the screen as far as
    // needed; nothing happens while it is open.
    void open(QPoint topLeft);
    [[nodiscard]] bool isOpen() const { return !m_calendar.isNull(); }
    // The open pop-up, or null.
    [[nodiscard]] CCalendarCtrl* calendar() const { return m_calendar.data(); }

private:
    // Moves a rectangle onto the screen it is most on.
    [[nodiscard]] static QRect keptOnScreen(const QRect& rect);

    const model::CToDoAccount& m_account;
    const Clock& m_clock;
    CalendarHost m_host;
    QPointer<CCalendarCtrl> m_calendar;
};

} // namespace quorvalen::gui
