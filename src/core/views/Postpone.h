#pragma once

#include "core/base/Types.h"

namespace quorvalen::views {

// The due time of an item postponed by one day: the local date one day after the later of its
// due time and now, at the old due time's local time of day. Daylight saving time is decided by
// the C library for the new date, so 09:00 stays 09:00 across a clock change.
Time postponeOneDay(Time due, Time now);

} // namespace quorvalen::views
