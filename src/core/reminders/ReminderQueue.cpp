#include "core/reminders/ReminderQueue.h"

#include <algorithm>

#include "core/base/Text.h"

namespace quorvalen::reminders {

std::vector<ReminderEntry>::iterator CReminderQueue::findEntry(const std::string& group, std::uint32_t id)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const ReminderEntry& entry) {
        return entry.id == id && equalsNoCase(entry.group, group);
    });
}

void CReminderQueue::add(const std::string& group, const model::CToDoItem& item)
{
    if (!item.reminder.enabled) {
        return;
    }
    const auto it = findEntry(group, item.id);
    if (it != m_entries.end()) {
        it->reminder = item.reminder;
        return;
    }
    m_entries.push_back({group, item.id, item.reminder});
}

void CReminderQueue::update(const std::string& group, const model::CToDoItem& item)
{
    const auto it = findEntry(group, item.id);
    if (it == m_entries.end()) {
        add(group, item);
    } else if (!item.reminder.enabled) {
        m_entries.erase(it);
    } else {
        it->reminder = item.reminder;
    }
}

void CReminderQueue::remove(const std::string& group, std::uint32_t id)
{
    const auto it = findEntry(group, id);
    if (it != m_entries.end()) {
        m_entries.erase(it);
    }
}

std::optional<ReminderEntry> CReminderQueue::lookup(const std::string& group, std::uint32_t id) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const ReminderEntry& entry) {
        return entry.id == id && equalsNoCase(entry.group, group);
    });
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace quorvalen::reminders
