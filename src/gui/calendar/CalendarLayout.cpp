#include "gui/calendar/CalendarLayout.h"

#include <algorithm>

namespace quorvalen::gui {

namespace {

// The title row and the week rows are laid out as if the window had eight equal rows; the
// weekday row takes only what its names need, and the week rows share the rest.
constexpr int LayoutRows = 8;
constexpr int TitleGap = 5; // between a month button and the title

} // namespace

CalendarLayout CalendarLayout::compute(QSize size, int weekdayRowHeight)
{
    CalendarLayout layout;
    const int width = std::max(size.width(), 0);
    const int height = std::max(size.height(), 0);
    const int rowHeight = std::max((height - 2 * Margin) / LayoutRows, 0);
    layout.cellWidth = std::max((width - 2 * Margin) / Columns, 0);
    layout.left = (width - Columns * layout.cellWidth) / 2;
    const int top = (height - LayoutRows * rowHeight) / 2;

    layout.previousButton = QRect(layout.left, top, layout.cellWidth, rowHeight);
    layout.nextButton = QRect(width - layout.left - layout.cellWidth, top, layout.cellWidth, rowHeight);
    const int titleLeft = layout.previousButton.right() + 1 + TitleGap;
    const int titleRight = layout.nextButton.left() - TitleGap;
    layout.title = QRect(titleLeft, top, std::max(titleRight - titleLeft, 0), rowHeight);

    layout.weekdayRow = QRect(layout.left, top + rowHeight, Columns * layout.cellWidth, std::max(weekdayRowHeight, 0));
    layout.weeksTop = layout.weekdayRow.top() + layout.weekdayRow.height();
    // The rows end as far above the bottom as the title starts below the top.
    layout.weekHeight = std::max((height - top - layout.weeksTop) / WeekRows, 0);
    return layout;
}

QRect CalendarLayout::weekdayCell(int column) const
{
    return {left + column * cellWidth, weekdayRow.top(), cellWidth, weekdayRow.height()};
}

QRect CalendarLayout::weekCell(int row, int column) const
{
    return {left + column * cellWidth, weeksTop + row * weekHeight, cellWidth, weekHeight};
}

QRect CalendarLayout::dayCell(int day, int firstWeekday) const
{
    const int index = firstWeekday + day - 1;
    return weekCell(index / Columns, index % Columns);
}

QRect CalendarLayout::grid() const
{
    return {left, weekdayRow.top(), Columns * cellWidth, weeksTop + WeekRows * weekHeight - weekdayRow.top()};
}

} // namespace quorvalen::gui
