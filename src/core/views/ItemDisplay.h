#pragma once

#include <string>
#include <vector>

#include "core/model/ToDoItem.h"

// What the tree, the item list and the header show for an item.
namespace quorvalen::views {

// Images of the item icon strip, in strip order.
enum class ItemIcon
{
    Reminder = 0,
    Group = 1,
    NoteShown = 2,
    QuickList = 3,
    Plain = 4,
    NoteShownReminder = 5,
    QuickListReminder = 6,
};

// The icon of an item from its stored record; an item that cannot be found shows as plain.
ItemIcon itemIcon(const model::CToDoItem* item);

inline constexpr std::string_view NoDueDateText = "No 'Due By' date set";

// The list's message column: the first 255 characters, tabs and line breaks shown as spaces.
std::string listMessageText(const std::string& message);
// The list's date column: the due date in long form, with the time of day when the item is due at
// one (not at midnight), or the no-due-date text.
std::string listDateText(const model::CToDoItem& item);
// The pane's heading over search results: "3 items found for "dentist"".
std::string searchHeading(std::string_view text, std::size_t found);
// The header's due text: "03:05 PM, 03/07/99", or the no-due-date text.
std::string dueByText(const model::CToDoItem& item);
// Not done, and its due time has passed.
bool isOverdue(const model::CToDoItem& item, Time now);
// The header's line under a group's name: "3 items, 1 done, 1 overdue", "1 item" or "No items".
std::string groupSummary(const std::vector<model::CToDoItem>& items, Time now);
// The header's reminder text: "Yes" or "No", with ".  Remind me once a week" for repeats.
std::string reminderText(const model::CToDoItem& item);

// Item list columns and their order: titles and messages by bytes, undated items first by date,
// higher priority first.
enum class ListColumn
{
    Name = 0,
    Message = 1,
    Date = 2,
    Priority = 3,
};
bool listRowBefore(ListColumn column, const model::CToDoItem& a, const model::CToDoItem& b);

} // namespace quorvalen::views
