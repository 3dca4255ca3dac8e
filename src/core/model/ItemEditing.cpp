// Moving, editing and emptying: the account operations that change whole items at once.
#include <optional>

#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

std::uint32_t
CToDoAccount::moveItem(std::string_view fromGroup, std::uint32_t id, std::string_view toGroup, const CToDoItem& item)
{
    CToDoItem stored;
    const CToDoGroup* target = group(toGroup);
    if (!getItem(fromGroup, id, stored) || target == nullptr) {
        return 0;
    }
    const std::string from = group(fromGroup)->name();
    const std::string to = target->name();
    // The QuickList is not told of deletions, and a full list would refuse the moved item while it
    // still holds the old entry: the old entry goes first.
    if (stored.inQuickList) {
        m_services.quickList.remove(from, id);
    }
    // Added before the original is deleted, so a failure loses nothing.
    const std::uint32_t newId = addItem(to, item);
    if (newId == 0) {
        if (stored.inQuickList) {
            m_services.quickList.add(from, id);
        }
        return 0;
    }
    deleteItem(from, id);
    return newId;
}

std::optional<ItemRef> CToDoAccount::modifyItem(std::string_view group,
                                                std::uint32_t id,
                                                const CToDoItem& edited,
                                                std::string_view chosenGroup)
{
    CToDoItem stored;
    if (!getItem(group, id, stored)) {
        return std::nullopt;
    }
    ItemRef where{this->group(group)->name(), id};
    const CToDoGroup* chosen = this->group(chosenGroup);
    if (chosen != nullptr && !equalsNoCase(chosen->name(), where.group)) {
        const std::string to = chosen->name();
        const std::uint32_t newId = moveItem(where.group, id, to, edited);
        if (newId == 0) {
            return std::nullopt;
        }
        where = {to, newId};
    } else {
        // A group that vanished while the sheet was open: the edit is kept where the item is.
        storeItem(where.group, id, edited);
    }

    CToDoItem now;
    getItem(where.group, where.id, now);
    m_views.notes->refresh(where.group, now);
    m_views.tree->renameItem(where.group, where.id);
    // The calendar shows every item at once, so it is refreshed whole.
    if (m_views.rightPane->contentMode() == RightPaneView::CalendarContent) {
        m_views.rightPane->refreshItemList();
    } else {
        m_views.rightPane->refreshItem(where.group, where.id);
    }
    if (now.inQuickList) {
        m_services.quickList.add(where.group, where.id);
    } else {
        m_services.quickList.remove(where.group, where.id);
    }
    setNoteVisibility(where.group, where.id, now.noteShown);
    m_services.reminders.update(where.group, now);
    return where;
}

bool CToDoAccount::deleteAllItems(std::string_view group)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr) {
        return false;
    }
    const std::string name = found->name();
    m_views.tree->removeAllItems(name);
    for (const CToDoItem& item : found->items()) {
        m_views.notes->close(name, item.id);
        m_services.reminders.remove(name, item.id);
        m_services.quickList.remove(name, item.id);
    }
    found->removeAllItems();
    m_views.rightPane->refreshItemList();
    return true;
}

} // namespace quorvalen::model
