#pragma once

#include <string>

#include "core/model/ToDoItem.h"

namespace quorvalen::model {

// What the account tells the reminder queue when items with reminders come and go.
class ReminderScheduling
{
public:
    ReminderScheduling() = default;
    ReminderScheduling(const ReminderScheduling&) = delete;
    ReminderScheduling& operator=(const ReminderScheduling&) = delete;
    virtual ~ReminderScheduling() = default;

    virtual void add(const std::string& group, const CToDoItem& item) = 0;
    // The item's reminder settings changed (due time, lead, repeat or enabled): its queued
    // reminder follows, removed when disabled and added when missing.
    virtual void update(const std::string& group, const CToDoItem& item) = 0;
    virtual void remove(const std::string& group, std::uint32_t id) = 0;
    virtual void removeAll() = 0;
    // A group was renamed: its queued reminders follow it, snoozes included.
    virtual void renameGroup(const std::string& oldName, const std::string& newName) = 0;
};

} // namespace quorvalen::model
