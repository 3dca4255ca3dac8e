#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/LocalTime.h"
#include "core/base/Types.h"

// The rules of the item properties sheet that need no widgets: due times from a local date and
// time of day, the priority and repetition choices, the minutes field and the reminder-time text.
namespace quorvalen::views {

using quorvalen::LocalDateTime;

// The local date and time of day of a calendar time.
LocalDateTime toLocalDateTime(Time time);

// The due time the sheet stores: the date with the given time of day when specifyTime is on,
// otherwise that date at 00:00:00. Daylight saving time is decided by the C library for the
// date. 0 (no due date) when the C library cannot represent the moment. When the local time
// names the same wall-clock time as previous, previous is kept: in the hour that repeats when the
// clocks go back, an unchanged due time must not jump to the other of its two moments.
Time dueTimeFrom(const LocalDateTime& dateAndTime, bool specifyTime, Time previous = 0);

// True when the time is not exactly local midnight of its day: an item due then has its time of
// day specified.
bool hasTimeOfDay(Time due);

// A reminder needs a due date: its check counts only while the item has one.
constexpr bool reminderOn(bool remindChecked, bool hasDueDate)
{
    return remindChecked && hasDueDate;
}

// The priority combo lists Low, Normal and High; -1 (no selection) stands for every other value.
int priorityComboIndex(std::int32_t priority);
// The priority of a combo selection; no selection keeps the current value, so a priority the
// combo cannot show (None, or a stored value out of range) survives an edit.
std::int32_t priorityFromComboIndex(int index, std::int32_t current);

// The repetition as the sheet shows it: the repeat check and which radio (Day 0, Week 1,
// Month 2, Year 3; -1 none).
struct RepeatChoice
{
    bool repeat = false;
    int radio = -1;
    bool operator==(const RepeatChoice&) const = default;
};

RepeatChoice repeatChoiceFor(std::int32_t repeatKind);
// Check off gives no repetition; a checked repeat with no radio repeats daily.
std::int32_t repeatKindFor(const RepeatChoice& choice);

// The minutes field. Letters are not minutes: when the text ends in one the field becomes "0".
// Any character outside ASCII counts as such a letter.
std::optional<std::string> minutesTextReplacement(std::string_view text);
// The whole minutes of a text read as a decimal number the way atoi does (leading blanks, a sign,
// digits up to the first other character); anything else is 0. Kept small enough that the lead
// in seconds fits its 32-bit field.
std::int32_t minutesFromText(std::string_view text);
// The lead time in seconds for a minutes text.
TimeSpan leadFromMinutesText(std::string_view text);
// The minutes text of a lead time: whole minutes as a decimal number.
std::string minutesText(TimeSpan lead);

// The reminder page's due-time text: "%I:%M %p, %A, %B %d, %Y" or "No 'Due By' date set".
std::string reminderTimeText(std::optional<Time> due);

} // namespace quorvalen::views
