#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/Types.h"

namespace quorvalen::ical {

// The alarm of a to-do, its trigger already resolved to a calendar time.
struct VAlarm
{
    Time at = 0;
    bool audio = false;
    bool operator==(const VAlarm&) const = default;
};

// One to-do of a calendar file, with the fields items are exchanged through. Times are UTC.
struct VTodo
{
    std::string uid;
    std::string summary;
    std::string description;   // line breaks as "\n"
    std::int32_t priority = 0; // 0: absent or undefined; 1 highest .. 9 lowest
    // Done: STATUS:COMPLETED or CANCELLED, a COMPLETED time or PERCENT-COMPLETE:100.
    bool completed = false;
    std::optional<Time> due;
    bool dueAllDay = false; // DUE is a date without a time; due is then the end of that local day
    std::optional<VAlarm> alarm;
    std::int32_t repeat = 0; // a RepeatKind from RRULE's FREQ; 0 without one
    std::string own;         // the item's fields the calendar has no place for (X-QUORVALEN-ITEM)
    Time dtstamp = 0;
    bool operator==(const VTodo&) const = default;
};

} // namespace quorvalen::ical
