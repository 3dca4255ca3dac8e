/*
 * Checks the calendar arithmetic: month lengths, day numbers, weekdays, the rows a month fills,
 * and steps by day, month and year. Weekdays count from Sunday as 0, and a row is a week that
 * starts on Sunday.
 */
#include "core/finders/CalendarMonth.h"

#include <gtest/gtest.h>

namespace quorvalen::finders {
namespace {

TEST(CalendarMonth, MonthLengthsWeekdaysAndRows)
{
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    // 1900 divides by 100 but not by 400, so it is no leap year, unlike 2000.
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2026, 4), 30);
    EXPECT_EQ(daysInMonth(2026, 13), 0);

    EXPECT_EQ(julianDay(2000, 1, 1), 2451545);
    EXPECT_EQ(julianDay(1582, 10, 15), 2299161); // the first Gregorian day
    EXPECT_EQ(julianDay(1582, 10, 4), 2299160);  // the last Julian one, the day before

    struct Case
    {
        int year, month, weekday, rows;
    };
    const Case cases[] = {
        {2000, 1, 6, 6},  // a Saturday with 31 days fills all six rows
        {2026, 12, 2, 5}, // a Tuesday
        {2015, 2, 0, 4},  // a Sunday with 28 days fills four
        {1900, 1, 1, 5},  // a Monday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekdayOfFirst(c.year, c.month), c.weekday) << c.year << "-" << c.month;
        // Blank cells before the 1st count too: January 2000 needs 6 + 31 = 37 cells, hence six
        // rows, and February 2015 needs 0 + 28, exactly four.
        EXPECT_EQ(weekRowsUsed(c.year, c.month), c.rows) << c.year << "-" << c.month;
    }
}

TEST(CalendarMonth, StepsKeepTheSelectedDayWhereTheMonthHasIt)
{
    struct Case
    {
        const char* what;
        // A plain function pointer lets one table drive all six step functions.
        CalendarMonth (*step)(CalendarMonth);
        CalendarMonth from, to;
    };
    const Case cases[] = {
        {"the 31st into a 30-day month becomes the 1st", nextMonth, {2026, 3, 31}, {2026, 4, 1}},
        {"December to January", nextMonth, {1999, 12, 15}, {2000, 1, 15}},
        {"January to December", previousMonth, {2000, 1, 31}, {1999, 12, 31}},
        {"back from the 1st to the month's last day", previousDay, {2000, 3, 1}, {2000, 2, 29}},
        {"on from the month's last day", nextDay, {1999, 12, 31}, {2000, 1, 1}},
        {"a year on keeps a day the month lacks", nextYear, {2000, 2, 29}, {2001, 2, 29}},
        {"a year back", previousYear, {2000, 7, 4}, {1999, 7, 4}},
    };
    for (const Case& c : cases) {
        // Month steps replace a day the new month lacks by the 1st, but year steps leave it alone,
        // so their result can be a date that does not exist.
        EXPECT_EQ(c.step(c.from), c.to) << c.what;
    }
}

} // namespace
} // namespace quorvalen::finders
