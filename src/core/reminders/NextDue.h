#pragma once

#include <cstdint>

#include "core/base/Types.h"

namespace quorvalen::reminders {

// The due time one period after due, in local time: a day and a week add fixed seconds (so the
// wall-clock time shifts across a daylight-saving change); a month and a year step the calendar
// and normalise as a calendar does (31 January + 1 month = 3 March, 29 February + 1 year =
// 1 March). Any other repeat kind gives the time unchanged.
Time nextDueTime(Time due, std::int32_t repeat);

} // namespace quorvalen::reminders
