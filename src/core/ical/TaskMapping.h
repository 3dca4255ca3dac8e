#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ical/VTodo.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::ical {

// The priority of an item for a to-do's PRIORITY: 1 to 4 High, 5 Normal, 6 to 9 Low, others None.
[[nodiscard]] std::int32_t itemPriority(std::int32_t todoPriority);
// The PRIORITY written for an item's priority: High 1, Normal 5, Low 9, None none (0).
[[nodiscard]] std::int32_t todoPriority(std::int32_t itemPriority);

// A due time meaning a whole day (a DUE date without a time) is kept in the item record as the
// last second of that local day, 23:59:59: older files read it as an ordinary due time, typed
// times are whole minutes, and "due by the end of today" includes it.
[[nodiscard]] bool isAllDay(Time due);

// A UID that stays the same for an item in its group however often it is exported: it depends only
// on the account, the group, the item's id and its creation time.
[[nodiscard]] std::string stableUid(std::string_view account, std::string_view group, const model::CToDoItem& item);

// The item's fields that iCalendar has no place for, as the value of our own property: reminder
// flags, note look, place and QuickList; lead and sound only when no alarm carries them.
[[nodiscard]] std::string ownFields(const model::CToDoItem& item);

// The to-do written for an item; stamped with now.
[[nodiscard]] VTodo
todoFromItem(std::string_view account, std::string_view group, const model::CToDoItem& item, Time now);

// The item made from a to-do, starting from a fresh item (its note look and creation time). A to-do
// without a due time gives an item without a due date; an alarm turns the reminder on only when
// the item gets a due time (from DUE, else the alarm's own time). What the to-do's own property
// lacks (all of it for another program's task) keeps the fresh item's value.
[[nodiscard]] model::CToDoItem itemFromTodo(const VTodo& todo, const model::CToDoItem& fresh);
// The same for a to-do that becomes a new item: another program's task (without our property)
// reminds with a message only, whatever this device's defaults for new items say.
[[nodiscard]] model::CToDoItem newItemFromTodo(const VTodo& todo, const model::CToDoItem& fresh);

// What of an item a change from before to after touches, as the item sees it (PRIORITY 3 and 1 are
// both High, texts differing only in white space at their ends are the same): the properties a
// writer must rewrite; all others stay as they are.
enum TodoField : unsigned
{
    SummaryField = 1U << 0U,
    DescriptionField = 1U << 1U,
    PriorityField = 1U << 2U,
    DoneField = 1U << 3U,
    DueField = 1U << 4U,
    AlarmField = 1U << 5U,
    RepeatField = 1U << 6U,
    OwnField = 1U << 7U,
};
[[nodiscard]] unsigned changedFields(const VTodo& before, const VTodo& after);

// A text as compared between the sides: servers may strip white space at the ends and drop bare
// carriage returns (Radicale does both), which is no edit.
[[nodiscard]] std::string comparableText(std::string_view text);

} // namespace quorvalen::ical
