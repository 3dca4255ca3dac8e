/*
 * Keeps an ordered list of at most ten group and id pairs in step with the account's marked items.
 * Opening an account or adding a group scans for marked items, while item events look at one item
 * at a time. Both ways end in add, which refuses duplicates and a full list, so hearing of the
 * same item twice changes nothing. Entries refer to their group by name, so a group rename must
 * reach them or they stop matching.
 */
#include "core/model/QuickList.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

std::vector<ItemRef>::const_iterator CQuickList::findEntry(std::string_view group, std::uint32_t id) const
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const ItemRef& entry) {
        return entry.id == id && equalsNoCase(entry.group, group);
    });
}

bool CQuickList::add(std::string_view group, std::uint32_t id)
{
    if (m_entries.size() >= Capacity || contains(group, id)) {
        return false;
    }
    m_entries.push_back({std::string(group), id});
    return true;
}

bool CQuickList::remove(std::string_view group, std::uint32_t id)
{
    const auto it = findEntry(group, id);
    if (it == m_entries.end()) {
        return false;
    }
    m_entries.erase(it);
    return true;
}

bool CQuickList::contains(std::string_view group, std::uint32_t id) const
{
    return findEntry(group, id) != m_entries.end();
}

void CQuickList::renameGroup(std::string_view oldName, std::string_view newName)
{
    for (ItemRef& entry : m_entries) {
        if (equalsNoCase(entry.group, oldName)) {
            entry.group = newName;
        }
    }
}

std::optional<ItemRef> CQuickList::entry(std::size_t index) const
{
    if (index >= m_entries.size()) {
        return std::nullopt;
    }
    return m_entries[index];
}

void CQuickList::addMarked(const CToDoAccount& account, const std::string& group)
{
    if (const CToDoGroup* found = account.group(group)) {
        for (const CToDoItem& item : found->items()) {
            if (item.inQuickList) {
                // A refusal by add is passed over: with 12 marked items and an empty list, the
                // first 10 in scan order join and the other 2 keep their mark without an entry.
                add(found->name(), item.id);
            }
        }
    }
}

void CQuickList::follow(const CToDoAccount& account, const ItemRef& item)
{
    CToDoItem stored;
    // The account is asked for the current record, so an item that no longer exists is treated
    // like an unmarked one and loses its entry.
    if (account.getItem(item.group, item.id, stored) && stored.inQuickList) {
        add(item.group, item.id);
    } else {
        remove(item.group, item.id);
    }
}

void CQuickList::accountOpened(const CToDoAccount& account)
{
    // Entries left from another account would take up places and could match equal group names and
    // ids here.
    clear();
    for (const CToDoGroup& group : account.groups()) {
        addMarked(account, group.name());
    }
}

void CQuickList::accountClosed(const CToDoAccount& /*account*/)
{
    clear();
}

void CQuickList::groupAdded(const CToDoAccount& account, const std::string& group)
{
    addMarked(account, group);
}

void CQuickList::groupRemoved(const CToDoAccount& /*account*/, const std::string& group)
{
    std::erase_if(m_entries, [&](const ItemRef& entry) { return equalsNoCase(entry.group, group); });
}

void CQuickList::groupRenamed(const CToDoAccount& /*account*/, const std::string& oldName, const std::string& newName)
{
    renameGroup(oldName, newName);
}

void CQuickList::itemsAdded(const CToDoAccount& account, const std::vector<ItemRef>& items)
{
    for (const ItemRef& item : items) {
        follow(account, item);
    }
}

void CQuickList::itemsChanged(const CToDoAccount& account, const std::vector<ChangedItem>& items)
{
    for (const ChangedItem& changed : items) {
        // Other changes, such as a new title, cannot affect membership and need no lookup.
        if (changed.what.has(ItemChange::QuickList)) {
            follow(account, changed.item);
        }
    }
}

void CQuickList::itemsRemoved(const CToDoAccount& /*account*/, const std::vector<ItemRef>& items)
{
    for (const ItemRef& item : items) {
        remove(item.group, item.id);
    }
}

} // namespace quorvalen::model
