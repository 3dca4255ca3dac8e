/*
 * Works out month lengths, weekdays and week rows by whole-number arithmetic alone, and steps a
 * CalendarMonth through them. Weekdays come from the Julian day number, while the month and day
 * steps rely on daysInMonth to keep the selected day in range. The stepping functions change their
 * own copy and return it, so the caller's value stays as it was.
 */
#include "core/finders/CalendarMonth.h"

#include <array>

namespace quorvalen::finders {

namespace {

constexpr std::array<int, 12> MonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int WeekRows = 6;

// Division that rounds towards minus infinity, as the calendar formulas expect for early years.
long floorDiv(long a, long b)
{
    // C++ division truncates towards zero, so a remainder with operands of opposite sign needs one
    // less: -5 / 4 is -1, and -2 is returned.
    const long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    // Also keeps the index below inside MonthLengths.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : MonthLengths[static_cast<unsigned>(month - 1)];
}

long julianDay(int year, int month, int day)
{
    // There is no year 0: the year before 1 is -1.
    long y = year < 0 ? year + 1 : year;
    long m = month;
    // January and February become months 14 and 15 of the year before and March month 4, so the
    // leap day ends the counted year.
    if (m > 2) {
        m += 1;
    } else {
        y -= 1;
        m += 13;
    }
    // floor(365.25 y) and floor(30.6001 m) in whole numbers.
    long jd = floorDiv(1461 * y, 4) + (306001 * m) / 10000 + day + 1720995;
    // Packs a date into one number that grows with it, so a single comparison finds the side of
    // the changeover.
    const long gregorianStart = 15 + 31 * (10 + 12 * 1582);
    if (day + 31 * (month + 12 * static_cast<long>(year)) >= gregorianStart) {
        const long centuries = floorDiv(y, 100);
        jd += 2 - centuries + floorDiv(centuries, 4);
    }
    return jd;
}

int weekdayOfFirst(int year, int month)
{
    // 1 January 2000 is day 2451545, which gives 6, a Saturday.
    const long weekday = (julianDay(year, month, 1) + 1) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

int weekRowsUsed(int year, int month)
{
    const int cells = weekdayOfFirst(year, month) + daysInMonth(year, month);
    // Adding 6 rounds up to whole weeks: January 2000 has 6 + 31 = 37 cells and needs 6 rows.
    const int rows = (cells + 6) / 7;
    return rows < WeekRows ? rows : WeekRows;
}

CalendarMonth previousMonth(CalendarMonth shown)
{
    if (--shown.month < 1) {
        shown.month = 12;
        --shown.year;
    }
    if (shown.selectedDay > daysInMonth(shown.year, shown.month)) {
        shown.selectedDay = 1;
    }
    return shown;
}

CalendarMonth nextMonth(CalendarMonth shown)
{
    if (++shown.month > 12) {
        shown.month = 1;
        ++shown.year;
    }
    if (shown.selectedDay > daysInMonth(shown.year, shown.month)) {
        shown.selectedDay = 1;
    }
    return shown;
}

CalendarMonth previousYear(CalendarMonth shown)
{
    --shown.year;
    return shown;
}

CalendarMonth nextYear(CalendarMonth shown)
{
    ++shown.year;
    return shown;
}

CalendarMonth previousDay(CalendarMonth shown)
{
    if (shown.selectedDay > 1) {
        --shown.selectedDay;
        return shown;
    }
    shown = previousMonth(shown);
    shown.selectedDay = daysInMonth(shown.year, shown.month);
    return shown;
}

CalendarMonth nextDay(CalendarMonth shown)
{
    // A selected day past the month's end, as nextYear can leave on 29 February, also moves on to
    // the first of the next month.
    if (shown.selectedDay < daysInMonth(shown.year, shown.month)) {
        ++shown.selectedDay;
        return shown;
    }
    shown = nextMonth(shown);
    shown.selectedDay = 1;
    return shown;
}

} // namespace quorvalen::finders
