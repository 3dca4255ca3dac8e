#include "core/reminders/ReminderQueue.h"

#include <algorithm>

#include "core/base/Text.h"

namespace quorvalen::reminders {

std::string CReminderQueue::keyOf(const std::string& group, std::uint32_t id)
{
    return foldCase(group) + '\0' + std::to_string(id);
}

std::vector<ReminderEntry>::const_iterator CReminderQueue::findEntry(const std::string& group, std::uint32_t id) const
{
    if (!m_keys.contains(keyOf(group, id))) {
        return m_entries.end();
    }
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const ReminderEntry& entry) {
        return entry.id == id && equalsNoCase(entry.group, group);
    });
}

void CReminderQueue::add(const std::string& group, const model::CToDoItem& item)
{
    if (!item.reminder.enabled) {
        return;
    }
    const auto found = findEntry(group, item.id);
    if (found != m_entries.end()) {
        m_entries[static_cast<std::size_t>(found - m_entries.begin())].reminder = item.reminder;
        return;
    }
    m_entries.push_back({group, item.id, item.reminder});
    m_keys.insert(keyOf(group, item.id));
}

void CReminderQueue::update(const std::string& group, const model::CToDoItem& item)
{
    if (!item.reminder.enabled) {
        remove(group, item.id);
    } else {
        add(group, item);
    }
}

void CReminderQueue::remove(const std::string& group, std::uint32_t id)
{
    const auto found = findEntry(group, id);
    if (found != m_entries.end()) {
        m_entries.erase(found);
        m_keys.erase(keyOf(group, id));
    }
}

void CReminderQueue::removeAll()
{
    m_entries.clear();
    m_keys.clear();
}

std::optional<ReminderEntry> CReminderQueue::lookup(const std::string& group, std::uint32_t id) const
{
    const auto found = findEntry(group, id);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace quorvalen::reminders
