#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ical/VTodo.h"

namespace quorvalen::ical {

// Larger calendar files are refused unread.
constexpr std::size_t MaxIcsBytes = std::size_t{16} * 1024 * 1024;

struct IcsReadResult
{
    std::vector<VTodo> todos;
    // The indices in todos of those with a time zone neither in the file nor known: their times
    // were read as local time.
    std::vector<std::size_t> localTimeFallbacks;
    std::string error; // empty when the file could be read

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// The to-dos of a calendar file, in file order. Times given in a time zone (TZID with its
// VTIMEZONE, or a known zone name) are converted to UTC; floating times, and times in a zone
// neither given nor known, are taken as local time.
[[nodiscard]] IcsReadResult readIcs(std::string_view bytes);

// A calendar holding the to-dos, with line ends, folding and escapes as the format asks; a name
// given is the calendar's name for the programs that show one (X-WR-CALNAME).
[[nodiscard]] std::string writeIcs(const std::vector<VTodo>& todos, std::string_view calendarName = {});

// The calendar text with its to-do of the same UID (or its first to-do) changed to say what todo
// says, keeping everything the to-do does not carry (categories, start, other programs' own
// properties, time zones). Nothing when the text holds no to-do to change.
[[nodiscard]] std::optional<std::string> updateIcs(std::string_view original, const VTodo& todo);

} // namespace quorvalen::ical
