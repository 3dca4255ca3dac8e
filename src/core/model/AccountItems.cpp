// The account's group and item operations: each changes a copy of the item, stores it back and
// then brings the views, notes, QuickList and reminders into line.

#include <algorithm>
#include <filesystem>

#include "core/base/Text.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

int CToDoAccount::findGroup(std::string_view name) const
{
    const std::string folded = foldCase(name);
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const CToDoGroup& group) {
        return group.name() == name || foldCase(group.name()) == folded;
    });
    return it == m_groups.end() ? -1 : static_cast<int>(it - m_groups.begin());
}

const CToDoGroup* CToDoAccount::group(std::string_view name) const
{
    const int index = findGroup(name);
    return index < 0 ? nullptr : &m_groups[static_cast<std::size_t>(index)];
}

CToDoGroup* CToDoAccount::findGroupMutable(std::string_view name)
{
    const int index = findGroup(name);
    return index < 0 ? nullptr : &m_groups[static_cast<std::size_t>(index)];
}

bool CToDoAccount::addGroup(const std::string& name)
{
    if (!isOpen() || !nameUsable(name)) {
        return false;
    }
    if (findGroup(name) >= 0) {
        m_services.prompts.inform(std::string(messages::GroupNameUsed), MessageIcon::Information);
        return false;
    }
    CToDoGroup group(name);
    group.setChanged(true); // written by the next save
    m_groups.push_back(std::move(group));
    m_views.tree->addGroup(name);
    return true;
}

bool CToDoAccount::removeGroup(const std::string& name)
{
    const int index = findGroup(name);
    if (index < 0) {
        return false;
    }
    CToDoGroup& group = m_groups[static_cast<std::size_t>(index)];
    const std::string storedName = group.name();
    for (const CToDoItem& item : group.items()) {
        if (item.noteShown) {
            m_views.notes->close(storedName, item.id);
        }
    }
    group.deleteFile(m_path);
    m_damagedGroups.erase(storedName);
    m_groups.erase(m_groups.begin() + index);
    m_views.tree->removeGroup(storedName);
    return true;
}

bool CToDoAccount::renameGroup(const std::string& oldName, const std::string& newName)
{
    CToDoGroup* group = findGroupMutable(oldName);
    if (group == nullptr || !nameUsable(newName)) {
        return false;
    }
    const int other = findGroup(newName);
    if (other >= 0 && &m_groups[static_cast<std::size_t>(other)] != group) {
        m_services.prompts.inform(std::string(messages::GroupNameUsed), MessageIcon::Information);
        return false;
    }
    // Open notes name their items by the old name: their texts go into the items first.
    m_views.notes->storeTexts();
    // The new file is written before the old one goes, so a failed write loses nothing. On a
    // file system that ignores case, a case-only rename writes over the same file. A damaged
    // file is kept aside under its old name rather than deleted.
    if (!keepDamagedFile(*group)) {
        return false;
    }
    const std::filesystem::path oldPath = group->filePath(m_path);
    const std::string previousName = group->name();
    group->rename(newName);
    if (!saveGroup(*group, CurrentFormatTag)) {
        group->rename(previousName);
        return false;
    }
    const std::filesystem::path newPath = group->filePath(m_path);
    std::error_code error;
    if (!std::filesystem::equivalent(oldPath, newPath, error)) {
        std::filesystem::remove(oldPath, error);
    }
    if (previousName != newName) {
        moveItemReferences(previousName, *group);
    }
    return true;
}

void CToDoAccount::moveItemReferences(const std::string& oldName, const CToDoGroup& group)
{
    m_services.quickList.renameGroup(oldName, group.name());
    m_services.reminders.renameGroup(oldName, group.name());
    for (const CToDoItem& item : group.items()) {
        if (item.noteShown) {
            m_views.notes->close(oldName, item.id);
            m_views.notes->open(group.name(), item);
        }
    }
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

void CToDoAccount::allItems(std::vector<CToDoItem>& items, std::vector<std::string>& names) const
{
    for (const CToDoGroup& group : m_groups) {
        items.insert(items.end(), group.items().begin(), group.items().end());
        names.insert(names.end(), group.size(), group.name());
    }
}

std::vector<CToDoItem> CToDoAccount::itemsOfGroup(std::string_view name) const
{
    const CToDoGroup* found = group(name);
    return found == nullptr ? std::vector<CToDoItem>{} : found->items();
}

void CToDoAccount::itemsDue(std::optional<Time> from,
                            std::optional<Time> to,
                            std::vector<CToDoItem>& items,
                            std::vector<std::string>& names) const
{
    for (const CToDoGroup& group : m_groups) {
        const std::size_t found = group.queryByDueTime(from, to, std::nullopt, items, true);
        names.insert(names.end(), found, group.name());
    }
}

void CToDoAccount::showGroupNotes(const std::string& name, bool show)
{
    const CToDoGroup* found = group(name);
    if (found == nullptr) {
        return;
    }
    std::vector<std::uint32_t> ids;
    for (const CToDoItem& item : found->items()) {
        if (item.noteShown != show) {
            ids.push_back(item.id);
        }
    }
    const std::string groupName = found->name();
    for (const std::uint32_t id : ids) {
        setNoteVisibility(groupName, id, show);
    }
}

template <typename Change>
bool CToDoAccount::changeItem(std::string_view group, std::uint32_t id, Change change)
{
    CToDoGroup* found = findGroupMutable(group);
    CToDoItem item;
    if (found == nullptr || !found->getItem(id, item)) {
        return false;
    }
    change(item);
    return found->storeItem(id, item);
}

bool CToDoAccount::getItem(std::string_view group, std::uint32_t id, CToDoItem& out) const
{
    const CToDoGroup* found = this->group(group);
    return found != nullptr && found->getItem(id, out);
}

bool CToDoAccount::storeItem(std::string_view group, std::uint32_t id, const CToDoItem& item)
{
    CToDoGroup* found = findGroupMutable(group);
    return found != nullptr && found->find(id) != nullptr && found->storeItem(id, item);
}

std::uint32_t CToDoAccount::addItem(std::string_view group, const CToDoItem& item)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr) {
        return 0;
    }
    const std::uint32_t id = found->addItem(item);
    const std::string& name = found->name();
    m_views.tree->addItem(name, id);
    m_views.rightPane->refreshItemList();
    const CToDoItem& added = *found->find(id);
    if (added.inQuickList) {
        m_services.quickList.add(name, id);
    }
    if (added.noteShown) {
        m_views.notes->open(name, added);
    }
    if (added.reminder.enabled) {
        m_services.reminders.add(name, added);
    }
    return id;
}

bool CToDoAccount::deleteItem(std::string_view group, std::uint32_t id)
{
    if (!eraseItem(group, id)) {
        return false;
    }
    m_views.rightPane->refreshItemList();
    return true;
}

std::size_t CToDoAccount::deleteItems(const std::vector<ItemRef>& items)
{
    std::size_t deleted = 0;
    for (const ItemRef& item : items) {
        if (eraseItem(item.group, item.id)) {
            ++deleted;
        }
    }
    if (deleted != 0) {
        m_views.rightPane->refreshItemList();
    }
    return deleted;
}

bool CToDoAccount::eraseItem(std::string_view group, std::uint32_t id)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr || found->find(id) == nullptr) {
        return false;
    }
    const std::string name = found->name();
    m_views.tree->removeItem(name, id);
    setNoteVisibility(name, id, false);
    m_services.reminders.remove(name, id);
    findGroupMutable(name)->removeItem(id);
    return true;
}

bool CToDoAccount::setTitle(std::string_view group, std::uint32_t id, std::string title)
{
    return changeItem(group, id, [&](CToDoItem& item) { item.title = std::move(title); });
}

bool CToDoAccount::setMessage(std::string_view group, std::uint32_t id, std::string message)
{
    return changeItem(group, id, [&](CToDoItem& item) { item.message = std::move(message); });
}

bool CToDoAccount::setDone(std::string_view group, std::uint32_t id, bool done, bool refreshTree)
{
    CToDoItem item;
    if (!getItem(group, id, item)) {
        return false;
    }
    if (done && item.reminder.enabled && m_services.prompts.askYesNo(std::string(messages::RemoveReminderQuestion))) {
        disableReminder(group, id);
    }
    const std::string name = this->group(group)->name();
    changeItem(name, id, [&](CToDoItem& stored) { stored.done = done; });
    if (refreshTree) {
        m_views.tree->refreshItem(name, id);
    }
    m_views.rightPane->refreshItem(name, id);
    return true;
}

bool CToDoAccount::setNoteVisibility(std::string_view group, std::uint32_t id, bool shown)
{
    CToDoItem item;
    if (!changeItem(group, id, [&](CToDoItem& stored) {
            stored.noteShown = shown;
            item = stored;
        })) {
        return false;
    }
    const std::string name = this->group(group)->name();
    if (shown) {
        m_views.notes->open(name, item);
    } else {
        m_views.notes->close(name, id);
    }
    m_views.tree->refreshItem(name, id);
    return true;
}

bool CToDoAccount::addToQuickList(std::string_view group, std::uint32_t id)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr || !found->setQuickList(id, true)) {
        return false;
    }
    m_services.quickList.add(found->name(), id);
    m_views.tree->refreshItem(found->name(), id);
    return true;
}

bool CToDoAccount::removeFromQuickList(std::string_view group, std::uint32_t id)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr || !found->setQuickList(id, false)) {
        return false;
    }
    m_services.quickList.remove(found->name(), id);
    m_views.tree->refreshItem(found->name(), id);
    return true;
}

bool CToDoAccount::setNoteRect(std::string_view group, std::uint32_t id, const Rect& rect)
{
    return changeItem(group, id, [&](CToDoItem& item) { item.noteRect = rect; });
}

bool CToDoAccount::setAlwaysOnTop(std::string_view group, std::uint32_t id, bool onTop)
{
    return changeItem(group, id, [&](CToDoItem& item) { item.alwaysOnTop = onTop; });
}

bool CToDoAccount::disableReminder(std::string_view group, std::uint32_t id)
{
    if (!changeItem(group, id, [](CToDoItem& item) { item.reminder.enabled = false; })) {
        return false;
    }
    const std::string name = this->group(group)->name();
    m_services.reminders.remove(name, id);
    m_views.tree->refreshItem(name, id);
    return true;
}

bool CToDoAccount::setDueTime(std::string_view group, std::uint32_t id, Time dueTime)
{
    CToDoItem item;
    if (!changeItem(group, id, [&](CToDoItem& stored) {
            stored.reminder.dueTime = dueTime;
            item = stored;
        })) {
        return false;
    }
    m_services.reminders.update(this->group(group)->name(), item);
    return true;
}

} // namespace quorvalen::model
