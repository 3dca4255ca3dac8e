#include "core/views/QuickListMenu.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/views/ItemSheetRules.h"
#include "core/views/TimeFormat.h"

namespace quorvalen::views {

namespace {

constexpr std::string_view SetNote = "Set note for '%s'";
constexpr std::string_view RemoveNote = "Remove note for '%s'";

} // namespace

std::vector<QuickListMenuEntry> quickListMenu(const model::CQuickList& list, const model::CToDoAccount& account)
{
    std::vector<QuickListMenuEntry> entries;
    const std::vector<model::ItemRef>& refs = list.entries();
    for (std::size_t i = 0; i < refs.size() && i < model::CQuickList::Capacity; ++i) {
        model::CToDoItem item;
        if (!account.getItem(refs[i].group, refs[i].id, item)) {
            continue;
        }
        std::string text = item.title;
        if (reminderOn(item.reminder.enabled, item.hasDueDate())) {
            text += " (" + formatLocalTime(item.reminder.dueTime, DueByFormat) + ")";
        }
        entries.push_back({i, std::move(text), item.title, item.noteShown, item.reminder.dueTime});
    }
    // Soonest due first, undated items after them, each kind in QuickList order.
    std::stable_sort(entries.begin(), entries.end(), [](const QuickListMenuEntry& a, const QuickListMenuEntry& b) {
        return a.due != 0 && (b.due == 0 || a.due < b.due);
    });
    return entries;
}

std::string trayTipText(std::size_t dueToday)
{
    std::string tip(TrayTip);
    if (dueToday > 0) {
        tip += " - " + std::to_string(dueToday) + " due today";
    }
    return tip;
}

std::string quickListStatusText(const QuickListMenuEntry& entry)
{
    return fillPlaceholder(entry.noteShown ? RemoveNote : SetNote, entry.title);
}

} // namespace quorvalen::views
