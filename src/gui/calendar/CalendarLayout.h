#pragma once

#include <QRect>
#include <QSize>

namespace quorvalen::gui {

// Where the parts of the month calendar lie in a window of a given size: the title row with its
// two month buttons, the weekday row and six week rows of seven cells. The week rows fill the
// height left below the weekday row, so a taller window gives each day more room for titles.
struct CalendarLayout
{
    static constexpr int Columns = 7;
    static constexpr int WeekRows = 6;
    static constexpr int Margin = 4;

    QRect previousButton;
    QRect nextButton;
    QRect title;
    QRect weekdayRow;
    int left = 0;       // of the first column
    int cellWidth = 0;  // of every column
    int weeksTop = 0;   // of the first week row
    int weekHeight = 0; // of every week row

    // weekdayRowHeight: the height the weekday names need.
    static CalendarLayout compute(QSize size, int weekdayRowHeight);

    [[nodiscard]] QRect weekdayCell(int column) const;
    // A cell of the week rows; row 0 to 5, column 0 (Sunday) to 6.
    [[nodiscard]] QRect weekCell(int row, int column) const;
    // The cell of day (1-based) in a month whose first day falls on the weekday firstWeekday.
    [[nodiscard]] QRect dayCell(int day, int firstWeekday) const;
    // The whole grid of weekday and week rows.
    [[nodiscard]] QRect grid() const;
};

} // namespace quorvalen::gui
