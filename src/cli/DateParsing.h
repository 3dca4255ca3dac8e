#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Types.h"

namespace quorvalen::cli {

// "YYYY-MM-DD HH:MM" in local time to a calendar time. Nothing for a malformed text, a date or
// time that does not exist (30 February, 24:00, an hour skipped by a clock change) or one that
// the files cannot hold (before 1970 or after 2106).
std::optional<Time> parseLocalDateTime(std::string_view text);

// A calendar time as "YYYY-MM-DD HH:MM" in local time; empty for 0 (not set).
std::string formatLocalDateTime(Time time);
// The same, appended to a text.
void appendLocalDateTime(std::string& out, Time time);
// The length of that text, found without converting the time.
[[nodiscard]] std::size_t localDateTimeWidth(Time time);

} // namespace quorvalen::cli
