#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/base/Clock.h"
#include "core/model/AutoSave.h"
#include "core/model/ReminderScheduling.h"
#include "core/model/ReminderSettings.h"
#include "core/reminders/ReminderActions.h"

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::reminders {

// One queued reminder: the item it belongs to, a copy of its reminder settings, and a snooze
// that lives only in memory.
struct PendingReminder
{
    std::string group;
    std::uint32_t id = 0;
    model::CReminderSpec reminder;
    bool snoozed = false;
    Time snoozeUntil = 0;
};

// The reminders of the open account, examined in queue order at every check. It starts held and
// fires nothing until start-up releases it; until it is attached to the program it only keeps
// its entries (the command-line tool never fires reminders).
class CReminderQueue final : public model::ReminderScheduling
{
public:
    static constexpr std::uint32_t CheckPeriodMs = 30000;

    struct Collaborators
    {
        model::CToDoAccount& account;
        const Clock& clock;
        settings::CAppSettings& settings;
        ReminderActions& actions;
        model::UserPrompts& prompts;
        model::PeriodicTimer& timer;
    };

    CReminderQueue() = default;
    void attach(const Collaborators& collaborators);
    // Lets the collaborators go (stopping their timer) and holds the queue again, as a new queue
    // is held, so nothing fires until it is attached and released once more. Entries stay.
    void detach();

    // Queues the item's reminder unless it is queued already, then checks at once, so a reminder
    // whose moment has passed fires during the call.
    void add(const std::string& group, const model::CToDoItem& item) override;
    // Takes the item's new reminder settings; a snooze ends.
    void update(const std::string& group, const model::CToDoItem& item) override;
    void remove(const std::string& group, std::uint32_t id) override;
    [[nodiscard]] bool holds(const std::string& group, std::uint32_t id) const;
    void removeAll() override;
    void renameGroup(const std::string& oldName, const std::string& newName) override;

    [[nodiscard]] std::optional<model::CReminderSpec> lookup(const std::string& group, std::uint32_t id) const;
    [[nodiscard]] const std::list<PendingReminder>& entries() const { return m_entries; }
    [[nodiscard]] bool isHeld() const { return m_held; }
    void release() { m_held = false; }

    // The check pass, every CheckPeriodMs while reminders are queued.
    void onTick();
    // The earliest moment at which a queued reminder becomes due; nothing for an empty queue.
    [[nodiscard]] std::optional<Time> nextMoment() const;

private:
    // A list, so that turning an entry round the queue relinks it instead of moving it.
    using Entries = std::list<PendingReminder>;
    static constexpr Time NoMoment = std::numeric_limits<Time>::max();

    [[nodiscard]] static Time momentOf(const PendingReminder& entry);
    [[nodiscard]] bool isDue(const PendingReminder& entry, Time now) const;
    void lowerEarliest(const PendingReminder& entry);
    [[nodiscard]] Time computeEarliest() const;

    [[nodiscard]] static std::string keyOf(const std::string& group, std::uint32_t id);
    [[nodiscard]] Entries::const_iterator findEntry(const std::string& group, std::uint32_t id) const;
    [[nodiscard]] Entries::iterator findEntry(const std::string& group, std::uint32_t id);
    void erase(Entries::iterator entry);
    void moveToBack(Entries::iterator entry);
    void fireHead();
    void advance(const PendingReminder& fired, const DialogOutcome& outcome);

    Entries m_entries;
    // Every entry by (folded group name, id), so that finding one never walks the queue; list
    // iterators stay valid while entries are relinked.
    std::unordered_map<std::string, Entries::iterator> m_index;
    std::optional<Collaborators> m_with;
    // No entry comes due before this moment (a lower bound, exact after every pass), so a check
    // and an add cost nothing while nothing is due, however many reminders are queued.
    Time m_earliest = NoMoment;
    bool m_held = true;
    bool m_busy = false;
};

} // namespace quorvalen::reminders
