#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvalen::model {
class CQuickList;
class CToDoAccount;
} // namespace quorvalen::model

namespace quorvalen::views {

// One QuickList entry as the tray menu shows it.
struct QuickListMenuEntry
{
    std::size_t index = 0; // its place in the QuickList, which its command follows
    std::string text;      // the title, with " (" due time ")" when a reminder is set
    std::string title;
    bool noteShown = false;
    bool operator==(const QuickListMenuEntry&) const = default;
};

// The QuickList entries of the tray menu, in QuickList order. An entry whose item is gone is left
// out; the others keep their places, so a command always reaches the entry it was built for.
std::vector<QuickListMenuEntry> quickListMenu(const model::CQuickList& list, const model::CToDoAccount& account);

// The status text of an entry: what choosing it does to the item's note.
std::string quickListStatusText(const QuickListMenuEntry& entry);

} // namespace quorvalen::views
