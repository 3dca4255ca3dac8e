// Moving, editing and emptying: the account operations that change whole items at once.
#include <optional>

#include "core/base/Text.h"
#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::model {

std::uint32_t
CToDoAccount::moveItem(std::string_view fromGroup, std::uint32_t id, std::string_view toGroup, const CToDoItem& item)
{
    CToDoGroup* source = findGroupMutable(fromGroup);
    CToDoGroup* target = findGroupMutable(toGroup);
    if (source == nullptr || target == nullptr || source->find(id) == nullptr) {
        return 0;
    }
    const EditScope step(*this, editnames::MoveItem);
    // Added before the original is deleted, so a failure loses nothing.
    const std::uint32_t newId = target->addItem(item);
    if (newId == 0) {
        return 0;
    }
    const std::vector<ItemRef> removed{*eraseItem(source->name(), id)};
    // Recorded as taken out, then put in: taking it back frees the QuickList entry first.
    if (recording()) {
        const int index = target->findIndex(newId);
        record(RecordedChange::itemAdded(target->name(), static_cast<std::size_t>(index), *target->find(newId)));
    }
    const std::vector<ItemRef> added{{target->name(), newId}};
    // The old place goes first, so that a full QuickList has room for the moved entry.
    announce([&](AccountListener& listener) { listener.itemsRemoved(*this, removed); });
    announce([&](AccountListener& listener) { listener.itemsAdded(*this, added); });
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
    const bool moving = chosen != nullptr && !equalsNoCase(chosen->name(), where.group);
    const EditScope step(*this, moving ? editnames::MoveItem : editnames::EditItem);
    if (moving) {
        const std::string to = chosen->name();
        const std::uint32_t newId = moveItem(where.group, id, to, edited);
        if (newId == 0) {
            return std::nullopt;
        }
        return ItemRef{to, newId};
    }
    // A group that vanished while the sheet was open: the edit is kept where the item is.
    storeItem(where.group, id, edited);
    return where;
}

bool CToDoAccount::deleteAllItems(std::string_view group)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr) {
        return false;
    }
    const EditScope step(*this, editnames::DeleteAllItems);
    std::vector<ItemRef> removed;
    removed.reserve(found->size());
    for (const CToDoItem& item : found->items()) {
        removed.push_back({found->name(), item.id});
    }
    // From the back, so that taking it back puts each item at the end, in one pass.
    if (recording()) {
        for (std::size_t index = found->size(); index-- > 0;) {
            record(RecordedChange::itemRemoved(found->name(), index, found->items()[index]));
        }
    }
    found->removeAllItems();
    announce([&](AccountListener& listener) { listener.itemsRemoved(*this, removed); });
    return true;
}

std::optional<ItemRef> CToDoAccount::addItemAndNote(std::string_view selectedGroup)
{
    if (!isOpen()) {
        return std::nullopt;
    }
    const EditScope step(*this, editnames::MakeItemAndNote);
    const CToDoGroup* selected = group(selectedGroup);
    const std::string target = selected != nullptr ? selected->name() : addFirstRunContent(false);
    const Time now = m_services.clock.now();
    CToDoItem item(noteDefaultsFrom(m_services.settings), now, now, static_cast<std::int32_t>(Priority::Normal));
    item.title = std::string(messages::NoteItemTitle);
    const settings::ItemDefaults defaults = m_services.settings.itemDefaults();
    item.inQuickList = defaults.quickList;
    item.priority = defaults.priority;
    if (!defaults.hasDoBy) {
        item.reminder.dueTime = 0;
    }
    // The note shows whatever the "show note" default says: making the note is the point.
    item.noteShown = true;
    const std::uint32_t id = addItem(target, item);
    return id == 0 ? std::nullopt : std::optional<ItemRef>(ItemRef{target, id});
}

bool CToDoAccount::copyLookToVisibleNotes(std::string_view group, std::uint32_t id)
{
    CToDoItem source;
    if (!getItem(group, id, source)) {
        return false;
    }
    const EditScope step(*this, editnames::CopyLook);
    std::vector<ChangedItem> changed;
    for (CToDoGroup& each : m_groups) {
        for (CToDoItem item : each.items()) {
            const bool sameLook = item.backgroundColour == source.backgroundColour
                                  && item.textColour == source.textColour && item.noteFont == source.noteFont;
            if (!item.noteShown || sameLook) {
                continue;
            }
            const CToDoItem before = item;
            item.backgroundColour = source.backgroundColour;
            item.textColour = source.textColour;
            item.noteFont = source.noteFont;
            each.storeItem(item.id, item);
            record(RecordedChange::itemReplaced(each.name(), before, item));
            changed.push_back({{each.name(), item.id}, ItemChange::Look});
        }
    }
    announceChanged(std::move(changed));
    return true;
}

} // namespace quorvalen::model
