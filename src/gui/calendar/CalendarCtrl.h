#pragma once

#include <array>
#include <vector>

#include <QDate>
#include <QWidget>

class QMenu;

#include "core/base/Clock.h"
#include "core/finders/CalendarMonth.h"
#include "core/finders/DueItems.h"
#include "gui/calendar/CalendarHost.h"
#include "gui/calendar/CalendarLayout.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CommandActions;

// A month calendar of the items due on each day. Embedded in the main window it lists each day's
// titles and offers the calendar commands on its context menu; as the small pop-up it only marks
// the days that have items and goes away as soon as it loses the focus.
class CCalendarCtrl final : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        Embedded,
        Popup,
    };

    // actions: where the context menu's commands come from; the pop-up has no menu and passes none.
    // Starts on today's month with today selected.
    CCalendarCtrl(const model::CToDoAccount& account,
                  const Clock& clock,
                  Kind kind,
                  CommandActions* actions,
                  QWidget* parent = nullptr);

    void setHost(CalendarHost host) { m_host = std::move(host); }
    [[nodiscard]] Kind kind() const { return m_kind; }

    // Reads the shown month's items from the account again.
    void reloadMonth();
    [[nodiscard]] finders::CalendarMonth shown() const { return m_shown; }
    // Shows another month (and selected day), reading its items.
    void setShown(finders::CalendarMonth shown);
    void nextMonth();
    void previousMonth();
    void nextYear();
    void previousYear();

    // Day is 1-based. A day without items starts a new item on it; one with items shows them.
    void openDay(int day);
    void newItemOnSelectedDay();
    void showSelectedDayDetails();
    // Whether the shown month has the selected day: after a year step from 29 February it may not.
    [[nodiscard]] bool selectedDayShown() const;
    [[nodiscard]] bool selectedDayHasItems() const;
    [[nodiscard]] std::vector<finders::FoundItem> itemsOn(int day) const;

    // Where things are in the current size: a day's cell (empty for a day the month lacks), the day
    // under a point (0 for none) and the month buttons.
    [[nodiscard]] CalendarLayout layout() const;
    [[nodiscard]] QRect dayRect(int day) const;
    [[nodiscard]] int dayAt(QPoint point) const;
    // The embedded calendar's context menu; none for the pop-up.
    [[nodiscard]] QMenu* contextMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Button
    {
        None,
        Previous,
        Next,
    };

    [[nodiscard]] Button buttonAt(QPoint point) const;
    [[nodiscard]] QDate dateOf(int day) const;
    [[nodiscard]] int todayInShownMonth() const;
    [[nodiscard]] int weekdayRowHeight() const;
    void select(int day);
    // Moves to another place; a change of month reads that month's items.
    void moveTo(finders::CalendarMonth next);
    void setHovered(Button button);
    void closePopup();

    const model::CToDoAccount& m_account;
    const Clock& m_clock;
    Kind m_kind;
    CommandActions* m_actions;
    QMenu* m_menu = nullptr;
    CalendarHost m_host;
    finders::CalendarMonth m_shown;
    std::array<std::vector<finders::FoundItem>, 31> m_days;
    Button m_pressed = Button::None;
    Qt::MouseButton m_pressedWith = Qt::NoButton;
    Button m_hovered = Button::None;
    bool m_closing = false;
};

} // namespace quorvalen::gui
