#pragma once

#include <optional>

#include "core/base/Types.h"

namespace quorvalen {

// A wall-clock date and time in the local time zone; month and day count from 1.
struct LocalDateTime
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The local date and time of a calendar time; nothing when the C library cannot represent it.
[[nodiscard]] std::optional<LocalDateTime> localDateTime(Time time);

// The calendar time of a local date and time, daylight saving time decided by the C library for
// that date; nothing when it cannot be represented.
[[nodiscard]] std::optional<Time> fromLocalDateTime(const LocalDateTime& local);

// The first second of a local day. Where the clocks jump over midnight it is the first second that
// exists on that day (01:00 when midnight is skipped); nothing when the day cannot be represented.
[[nodiscard]] std::optional<Time> startOfLocalDay(int year, int month, int day);

// The last second before the next local day begins. On a day whose clocks go back at midnight the
// repeated hour belongs to it, so this is later than the first 23:59:59.
[[nodiscard]] std::optional<Time> endOfLocalDay(int year, int month, int day);

} // namespace quorvalen
