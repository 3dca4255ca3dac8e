#pragma once

namespace quorvalen::finders {

// The month arithmetic of the calendar: month lengths, the weekday a month starts on, and how the
// shown month and selected day move. Months are 1 to 12, weekdays 0 (Sunday) to 6.
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// The Julian day number of a date, Gregorian from 15 October 1582 and Julian before it.
long julianDay(int year, int month, int day);
int weekdayOfFirst(int year, int month);
// How many of the six week rows a month fills.
int weekRowsUsed(int year, int month);

// The calendar's place: a month and its selected day (1-based).
struct CalendarMonth
{
    int year = 2000;
    int month = 1;
    int selectedDay = 1;
    bool operator==(const CalendarMonth&) const = default;
};

// A month earlier or later; a selected day the new month does not have becomes its first.
CalendarMonth previousMonth(CalendarMonth shown);
CalendarMonth nextMonth(CalendarMonth shown);
// A year earlier or later, keeping month and selected day (which the month may not have).
CalendarMonth previousYear(CalendarMonth shown);
CalendarMonth nextYear(CalendarMonth shown);
// The day before or after the selected one, across the month's edges.
CalendarMonth previousDay(CalendarMonth shown);
CalendarMonth nextDay(CalendarMonth shown);

} // namespace quorvalen::finders
