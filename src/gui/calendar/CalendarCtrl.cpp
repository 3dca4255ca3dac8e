/*
 * Keeps the shown year, month and selected day in m_shown and that month's items, one list per
 * day, in m_days. Key, button and command steps go through moveTo, which reads the account again
 * only when the month changes. Painting and hit tests both take their geometry from layout(),
 * computed anew from the widget's size and font. Nothing here watches the account, so changed
 * items appear only after reloadMonth, setShown or a move to another month. Opening a day or
 * starting an item is left to the callbacks given to setHost; while one is empty, its action does
 * nothing.
 */
#include "gui/calendar/CalendarCtrl.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/base/LocalTime.h"
#include "core/model/ToDoAccount.h"
#include "gui/calendar/CalendarPainter.h"
#include "gui/common/CommandActions.h"

namespace quorvalen::gui {

namespace {

constexpr int WeekdayRowPadding = 8;
constexpr int DaysInWeek = 7;

// The day of the month becomes the selected day. If the clock's time has no local date, the result
// is a default CalendarMonth.
finders::CalendarMonth today(const Clock& clock)
{
    const std::optional<LocalDateTime> now = localDateTime(clock.now());
    if (!now) {
        return {};
    }
    return {now->year, now->month, now->day};
}

} // namespace

CCalendarCtrl::CCalendarCtrl(
    const model::CToDoAccount& account, const Clock& clock, Kind kind, CommandActions* actions, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_clock(clock)
    , m_kind(kind)
    , m_actions(kind == Kind::Embedded ? actions : nullptr)
    , m_shown(today(clock))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background under this attribute, so painting has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pointer's shape tells days from the rest, so moves are followed without a button down.
    setMouseTracking(true);
    if (m_kind == Kind::Popup) {
        setWindowFlags(Qt::Popup | Qt::WindowStaysOnTopHint);
        // The pop-up is deleted once closed, so a plain pointer kept by its creator dangles
        // afterwards.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    if (m_actions != nullptr) {
        m_menu = m_actions->buildMenu(QString(),
                                      {cmd::NewItemOnDay,
                                       cmd::ViewDayDetails,
                                       cmd::None,
                                       cmd::NextMonth,
                                       cmd::PreviousMonth,
                                       cmd::NextYear,
                                       cmd::PreviousYear},
                                      this);
    }
    reloadMonth();
}

// Day n is stored at index n - 1. Call this after items change while the month stays the same.
void CCalendarCtrl::reloadMonth()
{
    m_days = finders::itemsOfMonth(m_account, m_shown.year, m_shown.month);
    update();
}

// Unlike moveTo this reads the items even when the month is unchanged.
void CCalendarCtrl::setShown(finders::CalendarMonth shown)
{
    m_shown = shown;
    reloadMonth();
}

// From 14 to 15 March only a repaint is needed; from 31 March to 1 April the lists are read again.
void CCalendarCtrl::moveTo(finders::CalendarMonth next)
{
    const bool newMonth = next.year != m_shown.year || next.month != m_shown.month;
    m_shown = next;
    if (newMonth) {
        reloadMonth();
    } else {
        update();
    }
}

void CCalendarCtrl::nextMonth()
{
    moveTo(finders::nextMonth(m_shown));
}

void CCalendarCtrl::previousMonth()
{
    moveTo(finders::previousMonth(m_shown));
}

void CCalendarCtrl::nextYear()
{
    moveTo(finders::nextYear(m_shown));
}

void CCalendarCtrl::previousYear()
{
    moveTo(finders::previousYear(m_shown));
}

bool CCalendarCtrl::selectedDayShown() const
{
    return m_shown.selectedDay >= 1 && m_shown.selectedDay <= finders::daysInMonth(m_shown.year, m_shown.month);
}

// The range check must come first: a selected day of 0 would otherwise index far outside the
// array.
bool CCalendarCtrl::selectedDayHasItems() const
{
    return selectedDayShown() && !m_days[static_cast<std::size_t>(m_shown.selectedDay - 1)].empty();
}

// The limit is the array's 31 slots, not the month's length. The caller gets a copy, which a later
// reload leaves alone.
std::vector<finders::FoundItem> CCalendarCtrl::itemsOn(int day) const
{
    if (day < 1 || day > static_cast<int>(m_days.size())) {
        return {};
    }
    return m_days[static_cast<std::size_t>(day - 1)];
}

QDate CCalendarCtrl::dateOf(int day) const
{
    return {m_shown.year, m_shown.month, day};
}

// An empty day closes the pop-up before the new item starts. For a day with items no close is
// requested here; the pop-up goes when it loses the focus.
void CCalendarCtrl::openDay(int day)
{
    if (day < 1 || day > finders::daysInMonth(m_shown.year, m_shown.month)) {
        return; // a day the month lacks has no date to start an item on
    }
    // Copies: the pop-up is gone before the host acts on them.
    const QDate date = dateOf(day);
    const std::vector<finders::FoundItem> items = itemsOn(day);
    CalendarHost host = m_host;
    if (items.empty()) {
        if (m_kind == Kind::Popup) {
            closePopup();
        }
        if (host.newItemOn) {
            host.newItemOn(date);
        }
        return;
    }
    if (host.openDayDetails) {
        host.openDayDetails(date, items);
    }
}

// A menu command can arrive while the selected day is missing, such as day 29 in a February of 28
// days, so this is checked before a date is made.
void CCalendarCtrl::newItemOnSelectedDay()
{
    if (selectedDayShown() && m_host.newItemOn) {
        m_host.newItemOn(dateOf(m_shown.selectedDay));
    }
}

void CCalendarCtrl::showSelectedDayDetails()
{
    if (selectedDayHasItems() && m_host.openDayDetails) {
        m_host.openDayDetails(dateOf(m_shown.selectedDay), itemsOn(m_shown.selectedDay));
    }
}

// Measured with the same weekday font that painting uses, so the row grows with the widget's font.
int CCalendarCtrl::weekdayRowHeight() const
{
    return QFontMetrics(CalendarFonts(font()).weekday).height() + WeekdayRowPadding;
}

CalendarLayout CCalendarCtrl::layout() const
{
    return CalendarLayout::compute(size(), weekdayRowHeight());
}

QRect CCalendarCtrl::dayRect(int day) const
{
    if (day < 1 || day > finders::daysInMonth(m_shown.year, m_shown.month)) {
        return {};
    }
    return layout().dayCell(day, finders::weekdayOfFirst(m_shown.year, m_shown.month));
}

// Tests each cell of the month in turn. Grid places before the 1st or after the last day belong to
// no day and give 0.
int CCalendarCtrl::dayAt(QPoint point) const
{
    const CalendarLayout shape = layout();
    const int first = finders::weekdayOfFirst(m_shown.year, m_shown.month);
    const int length = finders::daysInMonth(m_shown.year, m_shown.month);
    for (int day = 1; day <= length; ++day) {
        if (shape.dayCell(day, first).contains(point)) {
            return day;
        }
    }
    return 0;
}

CCalendarCtrl::Button CCalendarCtrl::buttonAt(QPoint point) const
{
    const CalendarLayout shape = layout();
    if (shape.previousButton.contains(point)) {
        return Button::Previous;
    }
    return shape.nextButton.contains(point) ? Button::Next : Button::None;
}

// Zero means today lies in another month. The clock is read on every paint, so the mark moves past
// midnight with the next repaint.
int CCalendarCtrl::todayInShownMonth() const
{
    const finders::CalendarMonth now = today(m_clock);
    return now.year == m_shown.year && now.month == m_shown.month ? now.selectedDay : 0;
}

void CCalendarCtrl::paintEvent(QPaintEvent* /*event*/)
{
    const auto look = [this](Button button) {
        // Pressed wins over hovered, and a held button keeps its pressed look even when the
        // pointer slides off.
        if (m_pressed == button) {
            return ButtonLook::Pressed;
        }
        return m_hovered == button ? ButtonLook::Hovered : ButtonLook::Normal;
    };
    CalendarPicture picture;
    picture.layout = layout();
    picture.shown = m_shown;
    picture.today = todayInShownMonth();
    // The picture only borrows the lists, so it must not outlive this call.
    picture.days = &m_days;
    picture.focused = hasFocus();
    picture.listTitles = m_kind == Kind::Embedded;
    picture.bordered = m_kind == Kind::Popup;
    picture.previous = look(Button::Previous);
    picture.next = look(Button::Next);
    QPainter painter(this);
    paintCalendar(painter, palette(), CalendarFonts(font()), picture);
}

void CCalendarCtrl::select(int day)
{
    m_shown.selectedDay = day;
    update();
}

void CCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // An open pop-up window also receives clicks made outside it, with points beyond its own
    // rectangle.
    if (m_kind == Kind::Popup && !rect().contains(point)) {
        closePopup(); // a click anywhere else
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    if (const Button button = buttonAt(point); button != Button::None) {
        m_pressed = button;
        // Remembered so that releasing the other mouse button does not complete this press.
        m_pressedWith = event->button();
        update();
        return;
    }
    // A right click selects its day in contextMenuEvent instead.
    if (event->button() == Qt::LeftButton) {
        if (const int day = dayAt(point); day != 0) {
            select(day);
        }
    }
}

void CCalendarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed == Button::None || event->button() != m_pressedWith) {
        return;
    }
    // As with any button, a press that slides off it before the release does nothing.
    const Button pressed = m_pressed;
    m_pressed = Button::None;
    update();
    if (buttonAt(event->position().toPoint()) != pressed) {
        return;
    }
    const bool years = event->button() == Qt::RightButton;
    if (pressed == Button::Previous) {
        years ? previousYear() : previousMonth();
    } else {
        years ? nextYear() : nextMonth();
    }
}

void CCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (buttonAt(point) != Button::None) {
        // Qt delivers the second press of a quick pair as a double click, so without this every
        // other click would be lost.
        mousePressEvent(event); // quick clicks on a month button each count
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const int day = dayAt(point); day != 0) {
        // Selection comes first because openDay may close the pop-up.
        select(day);
        openDay(day);
    }
}

void CCalendarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    setCursor(dayAt(point) != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setHovered(buttonAt(point));
}

void CCalendarCtrl::leaveEvent(QEvent* event)
{
    setHovered(Button::None);
    QWidget::leaveEvent(event);
}

void CCalendarCtrl::setHovered(Button button)
{
    if (button != m_hovered) {
        m_hovered = button;
        update();
    }
}

void CCalendarCtrl::keyPressEvent(QKeyEvent* event)
{
    finders::CalendarMonth next = m_shown;
    switch (event->key()) {
    case Qt::Key_Left:
        next = finders::previousDay(m_shown);
        break;
    case Qt::Key_Right:
        next = finders::nextDay(m_shown);
        break;
    case Qt::Key_Up:
        // Seven single steps carry across month ends: up from 3 March in a common year reaches 24
        // February.
        for (int i = 0; i < DaysInWeek; ++i) {
            next = finders::previousDay(next);
        }
        break;
    case Qt::Key_Down:
        for (int i = 0; i < DaysInWeek; ++i) {
            next = finders::nextDay(next);
        }
        break;
    case Qt::Key_PageUp:
        next = finders::previousMonth(m_shown);
        break;
    case Qt::Key_PageDown:
        next = finders::nextMonth(m_shown);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returns without moveTo, as the pop-up may be closing by now. openDay itself rejects a
        // selected day the month lacks.
        openDay(m_shown.selectedDay);
        return;
    case Qt::Key_Escape:
        if (m_kind == Kind::Popup) {
            closePopup();
            return;
        }
        // Left unhandled so that the parent widget can act on Escape.
        event->ignore();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    moveTo(next);
}

void CCalendarCtrl::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void CCalendarCtrl::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
    // A context menu of the pop-up's own would take the focus too, but the pop-up has none.
    if (m_kind == Kind::Popup && event->reason() != Qt::PopupFocusReason) {
        closePopup();
    }
}

void CCalendarCtrl::closePopup()
{
    if (m_closing) {
        return;
    }
    // Set before close(), because hiding the pop-up takes its focus and focusOutEvent would call
    // this again. It is never reset, since the widget is deleted after closing.
    m_closing = true;
    close();
}

void CCalendarCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menu == nullptr) {
        return;
    }
    // A menu opened from the keyboard appears at the widget's top left corner and keeps the
    // current selection.
    QPoint at = mapToGlobal(QPoint(0, 0));
    if (event->reason() != QContextMenuEvent::Keyboard) {
        if (buttonAt(event->pos()) != Button::None) {
            return; // the right button steps years there
        }
        at = event->globalPos();
        if (const int day = dayAt(event->pos()); day != 0) {
            // Selected before the menu opens, so that the day commands apply to the day clicked. A
            // click outside the days leaves the selection as it was.
            select(day);
        }
    }
    m_menu->popup(at);
}

} // namespace quorvalen::gui
