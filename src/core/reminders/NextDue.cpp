/*
 * Moves a due time on by one repeat period, by plain addition or through the local calendar.
 */
#include "core/reminders/NextDue.h"

#include <ctime>

#include "core/model/ReminderSettings.h"

namespace quorvalen::reminders {

namespace {

constexpr Time Day = 86400;
constexpr Time Week = 7 * Day;

// Keeps the local time of day where the new date has it; a failed conversion returns due
// unchanged.
Time stepCalendar(Time due, int months, int years)
{
    const auto seconds = static_cast<std::time_t>(due);
    const std::tm* local = std::localtime(&seconds);
    if (local == nullptr) {
        return due;
    }
    // Copied at once because localtime's result lives in storage that later time calls may
    // overwrite.
    std::tm next = *local;
    // The month may run past 11; mktime carries December + 1 into January of the next year.
    next.tm_mon += months;
    next.tm_year += years;
    next.tm_isdst = -1; // decided for the new date
    const std::time_t result = std::mktime(&next);
    return result == static_cast<std::time_t>(-1) ? due : Time{result};
}

} // namespace

Time nextDueTime(Time due, std::int32_t repeat)
{
    switch (static_cast<model::RepeatKind>(repeat)) {
    case model::RepeatKind::Day:
        return due + Day;
    case model::RepeatKind::Week:
        return due + Week;
    case model::RepeatKind::Month:
        return stepCalendar(due, 1, 0);
    case model::RepeatKind::Year:
        return stepCalendar(due, 0, 1);
    case model::RepeatKind::None:
        break;
    }
    return due;
}

} // namespace quorvalen::reminders
