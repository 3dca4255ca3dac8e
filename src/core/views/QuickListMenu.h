#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Types.h"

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
    Time due = 0; // 0: none
    bool operator==(const QuickListMenuEntry&) const = default;
};

// The QuickList entries of the tray menu, soonest due first (undated ones last, in QuickList order).
// An entry whose item is gone is left out; each keeps its place in the list as its index, so a
// command always reaches the entry it was built for.
std::vector<QuickListMenuEntry> quickListMenu(const model::CQuickList& list, const model::CToDoAccount& account);

// The tray icon's tip: "Things To Do", with " - 3 due today" while anything is due by today's end.
inline constexpr std::string_view TrayTip = "Things To Do";
std::string trayTipText(std::size_t dueToday);

// The status text of an entry: what choosing it does to the item's note.
std::string quickListStatusText(const QuickListMenuEntry& entry);

} // namespace quorvalen::views
