#pragma once

#include <string>
#include <string_view>

#include "core/base/Types.h"

namespace quorvalen::views {

// Date and time texts of the program, e.g. "%A, %B %d, %Y" or "%I:%M %p, %m/%d/%y".
inline constexpr std::string_view LongDateFormat = "%A, %B %d, %Y";
inline constexpr std::string_view DueByFormat = "%I:%M %p, %m/%d/%y";
// The list's date column for an item due at a time of day: the long date, then the time.
inline constexpr std::string_view LongDateTimeFormat = "%A, %B %d, %Y, %I:%M %p";

// Formats a time in local time with strftime conversions, always with English names whatever the
// process locale is.
std::string formatLocalTime(Time time, std::string_view format);

} // namespace quorvalen::views
