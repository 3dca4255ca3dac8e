#include "core/model/QuickList.h"

#include <algorithm>

#include "core/base/Text.h"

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

} // namespace quorvalen::model
