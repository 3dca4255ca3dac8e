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

} // namespace quorvalen
