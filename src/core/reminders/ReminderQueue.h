#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/model/ReminderScheduling.h"
#include "core/model/ReminderSpec.h"

namespace quorvalen::reminders {

// One queued reminder: the item it belongs to and a copy of its reminder settings.
struct ReminderEntry
{
    std::string group;
    std::uint32_t id = 0;
    model::CReminderSpec reminder;
};

// The queue of enabled reminders of the open account, in the order they were added. It starts
// held and fires nothing until start-up releases it.
class CReminderQueue final : public model::ReminderScheduling
{
public:
    void add(const std::string& group, const model::CToDoItem& item) override;
    void update(const std::string& group, const model::CToDoItem& item) override;
    void remove(const std::string& group, std::uint32_t id) override;
    void removeAll() override;

    [[nodiscard]] std::optional<ReminderEntry> lookup(const std::string& group, std::uint32_t id) const;
    [[nodiscard]] const std::vector<ReminderEntry>& entries() const { return m_entries; }
    [[nodiscard]] bool isHeld() const { return m_held; }
    void release() { m_held = false; }

private:
    [[nodiscard]] static std::string keyOf(const std::string& group, std::uint32_t id);
    [[nodiscard]] std::vector<ReminderEntry>::const_iterator findEntry(const std::string& group,
                                                                       std::uint32_t id) const;

    std::vector<ReminderEntry> m_entries;
    // (folded group name, id) of every entry, so that adding a whole account stays linear.
    std::unordered_set<std::string> m_keys;
    bool m_held = true;
};

} // namespace quorvalen::reminders
