/*
 * Computes a postponed due time by taking the calendar date from one moment and the time of day
 * from another, both in local time.
 */
#include "core/views/Postpone.h"

#include <algorithm>
#include <optional>

#include "core/base/LocalTime.h"

namespace quorvalen::views {

namespace {

constexpr Time SecondsPerDay = 86400;

} // namespace

Time postponeOneDay(Time due, Time now)
{
    // An overdue item counts from now: due Monday 09:00 and postponed on Wednesday at 15:00, it
    // lands on Thursday 09:00.
    const Time next = std::max(due, now) + SecondsPerDay;
    const std::optional<LocalDateTime> nextDay = localDateTime(next);
    const std::optional<LocalDateTime> oldTime = localDateTime(due);
    if (!nextDay || !oldTime) {
        return next;
    }
    const LocalDateTime wanted{
        nextDay->year, nextDay->month, nextDay->day, oldTime->hour, oldTime->minute, oldTime->second};
    // If a conversion fails, the plain 24-hour step is returned instead.
    return fromLocalDateTime(wanted).value_or(next);
}

} // namespace quorvalen::views
