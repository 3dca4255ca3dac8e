// The account's group and item operations: each changes a copy of the item, stores it back, marks
// its group changed and announces what changed.

#include <algorithm>
#include <filesystem>

#include "core/base/Text.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

// Gives the group's position in m_groups, or -1. A second pass compares case-folded names, so
// "WORK" finds a group stored as "Work" when no exact match exists. The position holds only until
// a group is added or removed.
int CToDoAccount::findGroup(std::string_view name) const
{
    // The name as stored first: listeners look groups up by their own names, item after item.
    const auto exact =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const CToDoGroup& group) { return group.name() == name; });
    if (exact != m_groups.end()) {
        return static_cast<int>(exact - m_groups.begin());
    }
    const std::string folded = foldCase(name);
    const auto it = std::find_if(
        m_groups.begin(), m_groups.end(), [&](const CToDoGroup& group) { return foldCase(group.name()) == folded; });
    return it == m_groups.end() ? -1 : static_cast<int>(it - m_groups.begin());
}

const CToDoGroup* CToDoAccount::group(std::string_view name) const
{
    const int index = findGroup(name);
    return index < 0 ? nullptr : &m_groups[static_cast<std::size_t>(index)];
}

// The pointer leads into m_groups itself, so it must not be kept across an operation that adds or
// removes groups.
CToDoGroup* CToDoAccount::findGroupMutable(std::string_view name)
{
    const int index = findGroup(name);
    return index < 0 ? nullptr : &m_groups[static_cast<std::size_t>(index)];
}

// A name that differs from an existing one only in case is refused too, because findGroup falls
// back to folded names.
bool CToDoAccount::addGroup(const std::string& name)
{
    if (!isOpen() || !nameUsable(name)) {
        return false;
    }
    if (findGroup(name) >= 0) {
        prompts().inform(std::string(messages::GroupNameUsed), MessageIcon::Warning);
        return false;
    }
    // The step is opened only once the checks have passed, and before the record call that belongs
    // to it.
    const EditScope step(*this, editnames::AddGroup);
    CToDoGroup group(name);
    group.setChanged(true); // written by the next save
    m_groups.push_back(std::move(group));
    // The new group is last, so its index is the size less one: the third group is recorded at 2.
    record(RecordedChange::groupAdded(name, m_groups.size() - 1));
    announce([&](AccountListener& listener) { listener.groupAdded(*this, name); });
    return true;
}

bool CToDoAccount::removeGroup(const std::string& name)
{
    const int index = findGroup(name);
    if (index < 0) {
        return false;
    }
    const EditScope step(*this, editnames::RemoveGroup);
    CToDoGroup& group = m_groups[static_cast<std::size_t>(index)];
    // Copied now because the group is moved from or erased before listeners are told, and because
    // `name` may differ from the stored name in case.
    const std::string storedName = group.name();
    if (group.deleteFile(m_path)) {
        files().syncFolder(m_path); // a group removed stays removed after a power cut
    }
    m_damagedGroups.erase(storedName);
    // The whole group is moved into the record, so this has to follow deleteFile and the name
    // copy, which still need it intact. The emptied slot is erased below, and `index` remains the
    // place to put the group back.
    if (recording()) {
        record(RecordedChange::groupRemoved(static_cast<std::size_t>(index),
                                            std::make_shared<const CToDoGroup>(std::move(group))));
    }
    m_groups.erase(m_groups.begin() + index);
    announce([&](AccountListener& listener) { listener.groupRemoved(*this, storedName); });
    return true;
}

// Renames in memory, saves under the new name, then removes the old file; a step is recorded and
// announced only after the disk work has succeeded.
bool CToDoAccount::renameGroup(const std::string& oldName, const std::string& newName)
{
    CToDoGroup* group = findGroupMutable(oldName);
    if (group == nullptr || !nameUsable(newName)) {
        return false;
    }
    const int other = findGroup(newName);
    // Finding the group itself is no clash, which lets "work" become "Work".
    if (other >= 0 && &m_groups[static_cast<std::size_t>(other)] != group) {
        prompts().inform(std::string(messages::GroupNameUsed), MessageIcon::Warning);
        return false;
    }
    // The new file is written before the old one goes, so a failed write loses nothing. On a
    // file system that ignores case, a case-only rename writes over the same file. A damaged
    // file is kept aside under its old name rather than deleted.
    if (keepDamagedFile(*group) != 0) {
        return false;
    }
    // The old path and name are taken before the rename, as both are read from the group and the
    // failure branch needs the name to go back.
    const std::filesystem::path oldPath = group->filePath(m_path);
    const std::string previousName = group->name();
    group->rename(newName);
    if (saveGroup(*group, CurrentFormatTag) != 0) {
        group->rename(previousName);
        return false;
    }
    const std::filesystem::path newPath = group->filePath(m_path);
    std::error_code error;
    // When both paths lead to one file, remove must not run: it would delete the file just saved.
    if (!std::filesystem::equivalent(oldPath, newPath, error) && std::filesystem::remove(oldPath, error)) {
        files().syncFolder(m_path);
    }
    // Renaming to the identical name still saves the file and returns true, but leaves no step and
    // tells no listener.
    if (previousName != newName) {
        const EditScope step(*this, editnames::RenameGroup);
        record(RecordedChange::groupRenamed(previousName, newName));
        announce([&](AccountListener& listener) { listener.groupRenamed(*this, previousName, newName); });
    }
    return true;
}

std::vector<std::string> CToDoAccount::groupNames() const
{
    std::vector<std::string> names;
    names.reserve(m_groups.size());
    for (const CToDoGroup& group : m_groups) {
        names.push_back(group.name());
    }
    return names;
}

// Appends to both lists without clearing them. A group of three items adds its name three times,
// so items[i] belongs to names[i] as long as the lists came in with equal lengths.
void CToDoAccount::allItems(std::vector<CToDoItem>& items, std::vector<std::string>& names) const
{
    for (const CToDoGroup& group : m_groups) {
        items.insert(items.end(), group.items().begin(), group.items().end());
        names.insert(names.end(), group.size(), group.name());
    }
}

// Returns a copy, empty both for an unknown group and for a group without items.
std::vector<CToDoItem> CToDoAccount::itemsOfGroup(std::string_view name) const
{
    const CToDoGroup* found = group(name);
    return found == nullptr ? std::vector<CToDoItem>{} : found->items();
}

void CToDoAccount::itemsDue(std::optional<Time> from,
                            std::optional<Time> to,
                            std::vector<CToDoItem>& items,
                            std::vector<std::string>& names,
                            std::optional<bool> done) const
{
    for (const CToDoGroup& group : m_groups) {
        // The query's count says how many times to repeat the group name, keeping `names` in step
        // with `items` as in allItems.
        const std::size_t found = group.queryByDueTime(from, to, done, items, true);
        names.insert(names.end(), found, group.name());
    }
}

// Touches only items whose note is not yet in the wanted state. All of them fall into one step and
// one announcement, so a single Undo takes the whole command back.
void CToDoAccount::showGroupNotes(const std::string& name, bool show)
{
    const CToDoGroup* found = group(name);
    if (found == nullptr) {
        return;
    }
    CToDoGroup& stored = *findGroupMutable(name);
    const EditScope step(*this, show ? editnames::ShowGroupNotes : editnames::HideGroupNotes);
    std::vector<ChangedItem> changed;
    for (CToDoItem item : found->items()) {
        if (item.noteShown != show) {
            CToDoItem before = item;
            item.noteShown = show;
            stored.storeItem(item.id, item);
            record(RecordedChange::itemReplaced(stored.name(), std::move(before), item));
            changed.push_back({{stored.name(), item.id}, ItemChange::Note});
        }
    }
    announceChanged(std::move(changed));
}

// The shared path for changing one item: copy it, apply `change`, store it, record it, announce
// it. False means the group or item was not found or not stored, and then nothing is recorded or
// announced. `what` is taken on trust from the caller, so it must name every kind of field that
// `change` touches, or listeners will not refresh them.
template <typename Change>
bool CToDoAccount::changeItem(std::string_view group, std::uint32_t id, ItemChanges what, Change change)
{
    CToDoGroup* found = findGroupMutable(group);
    CToDoItem item;
    if (found == nullptr || !found->getItem(id, item)) {
        return false;
    }
    // The earlier state is needed only for the record, so the copy is skipped when nothing is
    // being recorded.
    const CToDoItem before = recording() ? item : CToDoItem{};
    change(item);
    if (!found->storeItem(id, item)) {
        return false;
    }
    if (recording()) {
        // `change` may have replaced the whole item, id included, as storeItem does; the record
        // must carry the id the item is stored under.
        item.id = id;
        record(RecordedChange::itemReplaced(found->name(), before, item));
    }
    announceChanged({{{found->name(), id}, what}});
    return true;
}

bool CToDoAccount::getItem(std::string_view group, std::uint32_t id, CToDoItem& out) const
{
    // `this->` is needed because the parameter `group` hides the method of that name.
    const CToDoGroup* found = this->group(group);
    return found != nullptr && found->getItem(id, out);
}

bool CToDoAccount::storeItem(std::string_view group, std::uint32_t id, const CToDoItem& item)
{
    const EditScope step(*this, editnames::EditItem);
    // The caller may have altered any field, so every flag is set rather than comparing the old
    // and new item.
    return changeItem(group, id, ItemChanges::everything(), [&](CToDoItem& stored) { stored = item; });
}

// Returns 0 when the group is unknown, as no id was given out.
std::uint32_t CToDoAccount::addItem(std::string_view group, const CToDoItem& item)
{
    const std::vector<std::uint32_t> ids = addItems(group, {item});
    return ids.empty() ? 0 : ids.front();
}

// Ids come back in the order of `items`. An unknown group or an empty list returns early, with no
// step and no announcement.
std::vector<std::uint32_t> CToDoAccount::addItems(std::string_view group, const std::vector<CToDoItem>& items)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr || items.empty()) {
        return {};
    }
    const EditScope step(*this, editnames::AddItem);
    std::vector<std::uint32_t> ids;
    std::vector<ItemRef> added;
    ids.reserve(items.size());
    added.reserve(items.size());
    for (const CToDoItem& item : items) {
        const std::uint32_t id = found->addItem(item);
        if (recording()) {
            // Relies on the group appending: with four items already there, the new one is at
            // index 4 and is also items().back(). The stored item is recorded, not the caller's.
            record(RecordedChange::itemAdded(found->name(), found->size() - 1, found->items().back()));
        }
        ids.push_back(id);
        added.push_back({found->name(), id});
    }
    announce([&](AccountListener& listener) { listener.itemsAdded(*this, added); });
    return ids;
}

bool CToDoAccount::deleteItem(std::string_view group, std::uint32_t id)
{
    return deleteItems({{std::string(group), id}}) == 1;
}

std::size_t CToDoAccount::deleteItems(const std::vector<ItemRef>& items)
{
    // The step's name follows the number of items asked for, not the number found.
    const EditScope step(*this, items.size() == 1 ? editnames::DeleteItem : editnames::DeleteItems);
    std::vector<ItemRef> removed;
    for (const ItemRef& item : items) {
        // Items not found are skipped. Each index is recorded as the list stands at that moment:
        // removing positions 1 and 2 in turn records 1 twice, so taking the step back has to run
        // through the changes from last to first.
        if (std::optional<ItemRef> erased = eraseItem(item.group, item.id)) {
            removed.push_back(std::move(*erased));
        }
    }
    if (!removed.empty()) {
        announce([&](AccountListener& listener) { listener.itemsRemoved(*this, removed); });
    }
    return removed.size();
}

// Removes and records but does not announce, leaving deleteItems to report the whole batch once.
std::optional<ItemRef> CToDoAccount::eraseItem(std::string_view group, std::uint32_t id)
{
    CToDoGroup* found = findGroupMutable(group);
    const int index = found == nullptr ? -1 : found->findIndex(id);
    if (index < 0) {
        return std::nullopt;
    }
    // Must come before removeItem, since the record needs the item and its index while they still
    // exist.
    if (recording()) {
        record(RecordedChange::itemRemoved(found->name(), static_cast<std::size_t>(index), *found->find(id)));
    }
    found->removeItem(id);
    // Carries the group's stored name, so listeners get that spelling whatever case the caller
    // used.
    return ItemRef{found->name(), id};
}

bool CToDoAccount::setTitle(std::string_view group, std::uint32_t id, std::string title)
{
    // A title of spaces looks like none: the item could no longer be told apart or found.
    if (isBlank(title)) {
        prompts().inform(std::string(messages::TitleNeeded), MessageIcon::Warning);
        return false;
    }
    const EditScope step(*this, editnames::RenameItem);
    // changeItem runs the change at most once, so the title can be moved into the item.
    return changeItem(group, id, ItemChange::Title, [&](CToDoItem& item) { item.title = std::move(title); });
}

bool CToDoAccount::setMessage(std::string_view group, std::uint32_t id, std::string message)
{
    return changeItem(group, id, ItemChange::Message, [&](CToDoItem& item) { item.message = std::move(message); });
}

// This first copy only decides whether to ask. changeItem reads the item again afterwards, so
// other changes made while the question was open are kept.
bool CToDoAccount::setDone(std::string_view group, std::uint32_t id, bool done)
{
    CToDoItem item;
    if (!getItem(group, id, item)) {
        return false;
    }
    ItemChanges what = ItemChange::Done;
    // The question is asked only when a task is being completed and its reminder is on; marking a
    // task not done never brings a reminder back.
    const bool dropReminder =
        done && item.reminder.enabled && prompts().askYesNo(std::string(messages::RemoveReminderQuestion));
    if (dropReminder) {
        // Done is 8 and Reminder is 4, so the set becomes 12 and listeners showing either one
        // refresh.
        what = what | ItemChange::Reminder;
    }
    // The question may have run while the item went away.
    const EditScope step(*this, done ? editnames::TaskCompleted : editnames::TaskNotCompleted);
    return changeItem(group, id, what, [&](CToDoItem& stored) {
        stored.done = done;
        if (dropReminder) {
            stored.reminder.enabled = false;
        }
    });
}

bool CToDoAccount::setNoteVisibility(std::string_view group, std::uint32_t id, bool shown)
{
    const EditScope step(*this, shown ? editnames::ShowNote : editnames::HideNote);
    return changeItem(group, id, ItemChange::Note, [&](CToDoItem& item) { item.noteShown = shown; });
}

bool CToDoAccount::addToQuickList(std::string_view group, std::uint32_t id)
{
    // The current state is not checked: an item already in the list is stored and announced again.
    const EditScope step(*this, editnames::AddToQuickList);
    return changeItem(group, id, ItemChange::QuickList, [](CToDoItem& item) { item.inQuickList = true; });
}

bool CToDoAccount::removeFromQuickList(std::string_view group, std::uint32_t id)
{
    const EditScope step(*this, editnames::RemoveFromQuickList);
    return changeItem(group, id, ItemChange::QuickList, [](CToDoItem& item) { item.inQuickList = false; });
}

// Opens no step of its own, unlike setNoteVisibility, though both announce the same Note flag.
bool CToDoAccount::setNoteRect(std::string_view group, std::uint32_t id, const Rect& rect)
{
    return changeItem(group, id, ItemChange::Note, [&](CToDoItem& item) { item.noteRect = rect; });
}

bool CToDoAccount::setAlwaysOnTop(std::string_view group, std::uint32_t id, bool onTop)
{
    return changeItem(group, id, ItemChange::Note, [&](CToDoItem& item) { item.alwaysOnTop = onTop; });
}

bool CToDoAccount::disableReminder(std::string_view group, std::uint32_t id)
{
    // Only the switch goes off; the due time and other reminder settings stay.
    return changeItem(group, id, ItemChange::Reminder, [](CToDoItem& item) { item.reminder.enabled = false; });
}

// Moves the due time in either direction and leaves `enabled` alone, so a reminder that is off
// stays off.
bool CToDoAccount::setDueTime(std::string_view group, std::uint32_t id, Time dueTime)
{
    const EditScope step(*this, editnames::Postpone);
    return changeItem(group, id, ItemChange::Reminder, [&](CToDoItem& item) { item.reminder.dueTime = dueTime; });
}

} // namespace quorvalen::model
