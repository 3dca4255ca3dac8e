#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/base/Types.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::model {
class CToDoAccount;
class CToDoGroup;
} // namespace quorvalen::model

namespace quorvalen::finders {

// An item found in the account, with the name of its group.
struct FoundItem
{
    std::string group;
    model::CToDoItem item;
};

// The message when nothing is due by today.
inline constexpr std::string_view NothingDueToday =
    "According to your to-do list you have nothing that needs to be done by today.";

// Things To Do Today: every item not done and due by the end of today (local time), overdue ones
// included, in account and group order.
std::vector<FoundItem> thingsToDoToday(const model::CToDoAccount& account, Time now);
// The same over groups read some other way, in the order given.
std::vector<FoundItem> thingsToDoToday(std::span<const model::CToDoGroup* const> groups, Time now);

// How many items Things To Do Today would list, counted without copying them.
std::size_t countDueToday(const model::CToDoAccount& account, Time now);

// The items due on each day of a month, from the first at 00:00:00 to the last at 23:59:59 local
// time; day d's items are at index d - 1, in account and group order.
std::array<std::vector<FoundItem>, 31> itemsOfMonth(const model::CToDoAccount& account, int year, int month);

} // namespace quorvalen::finders
