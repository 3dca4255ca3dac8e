#pragma once

// Pieces shared by the readers and writers of calendar text; libical inside.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libical/ical.h>

#include "core/ical/VTodo.h"

namespace quorvalen::ical::parts {

// The name of our own property, holding an item's fields the calendar has no place for.
inline constexpr const char* OwnProperty = "X-QUORVALEN-ITEM";

struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// False when the text nests components deeper than real files do (libical frees recursively).
[[nodiscard]] bool nestingWithinLimit(std::string_view bytes);
// The parsed text; null when it is too large, holds a zero byte or nests too deeply.
[[nodiscard]] ComponentPtr parse(std::string_view bytes);

// True for what a calendar file's text may parse to: a calendar, several, or a to-do alone.
[[nodiscard]] bool isCalendarRoot(icalcomponent* root);

// The to-do an update of uid changes: the one of that UID that is not one occurrence of a series
// (no RECURRENCE-ID), else the first of that UID, else the first to-do.
[[nodiscard]] icalcomponent* todoToUpdate(icalcomponent* root, const std::string& uid);
[[nodiscard]] bool isOccurrence(icalcomponent* todo);

[[nodiscard]] VTodo readTodo(icalcomponent* todo);
// The places (among the to-do's alarms) of those that are the item's reminder: the first, and
// sound alarms at its moment (how some programs pair a sound with a message).
[[nodiscard]] std::vector<std::size_t> reminderAlarms(icalcomponent* todo);
// A new to-do component saying what todo says.
[[nodiscard]] icalcomponent* writeTodo(const VTodo& todo);

// The time zone a property's TZID names (from the calendar's VTIMEZONE or libical's own); null
// for UTC, floating and unknown zones.
[[nodiscard]] icaltimezone* zoneOf(icalproperty* property, icalcomponent* owner);
[[nodiscard]] icaltimetype utcTime(Time time);
// The local midnight starting the day of an all-day due time: what a trigger of a date is from.
[[nodiscard]] Time dayStart(Time allDayDue);
[[nodiscard]] icaltimetype localDate(Time allDayDue);
// The alarm component for todo's alarm (todo must have a due time and an alarm).
[[nodiscard]] icalcomponent* writeAlarm(const VTodo& todo, const char* description);
[[nodiscard]] icalproperty* ownProperty(const std::string& value);
[[nodiscard]] icalproperty* rruleProperty(std::int32_t repeat);

// The text of a property or component as libical writes it (folded, CRLF line ends).
[[nodiscard]] std::string textOf(icalproperty* property);
[[nodiscard]] std::string textOf(icalcomponent* component);

} // namespace quorvalen::ical::parts
