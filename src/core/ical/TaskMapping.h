#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ical/VTodo.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::ical {

// The priority of an item for a to-do's PRIORITY: 1 to 4 High, 5 Normal, 6 to 9 Low, others None.
[[nodiscard]] std::int32_t itemPriority(std::int32_t todoPriority);
// The PRIORITY written for an item's priority: High 1, Low 9, anything else 5.
[[nodiscard]] std::int32_t todoPriority(std::int32_t itemPriority);

// A UID that stays the same for an item in its group however often it is exported: it depends only
// on the account, the group, the item's id and its creation time.
[[nodiscard]] std::string stableUid(std::string_view account, std::string_view group, const model::CToDoItem& item);

// The to-do written for an item; stamped with now.
[[nodiscard]] VTodo
todoFromItem(std::string_view account, std::string_view group, const model::CToDoItem& item, Time now);

// The item made from a to-do, starting from a fresh item (its note look and creation time). A to-do
// without a due time gives an item without a due date; an alarm turns the reminder on only when
// the item gets a due time (from DUE, else the alarm's own time).
[[nodiscard]] model::CToDoItem itemFromTodo(const VTodo& todo, const model::CToDoItem& fresh);

} // namespace quorvalen::ical
