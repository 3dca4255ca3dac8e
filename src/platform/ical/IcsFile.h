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

struct IcsUpdate
{
    std::string text;
    // A repeating task marked done moved on to its next occurrence instead (DUE, and DTSTART with
    // it), as task programs do: the text says more than todo.
    bool advanced = false;
};

// The calendar text with its to-do of the same UID (the series, not one occurrence; else its first
// to-do) changed to say what todo says, stamped with todo's DTSTAMP (LAST-MODIFIED, SEQUENCE raised).
// Only the lines of what changed, as the item sees it, are written anew: every other line, other
// alarms, other components and the text's own folding stay byte for byte, and a new due time keeps
// the time zone the task had. Nothing when the text holds no to-do to change.
[[nodiscard]] std::optional<IcsUpdate> updateIcs(std::string_view original, const VTodo& todo);

} // namespace quorvalen::ical
