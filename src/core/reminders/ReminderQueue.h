#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/base/Clock.h"
#include "core/model/AccountListener.h"
#include "core/model/ItemRef.h"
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

// The reminders of the open account, examined in queue order at every check. It listens to the
// account to keep one entry per enabled reminder. It starts held and fires nothing until start-up
// releases it; until it is attached to the program it only keeps its entries (the command-line
// tool never fires reminders).
//
// Firing never waits for the user: the dialog is presented, the queue counts as busy, and the
// check pass stops where it is. The shell's later answer() applies the next state and carries the
// pass on. So no account operation ever runs inside a dialog opened by the queue, and the queue
// never fires from inside an account change: it asks its timer for a check soon instead.
class CReminderQueue final : public model::AccountListener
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
        ReminderTimer& timer;
    };

    CReminderQueue() = default;
    void attach(const Collaborators& collaborators);
    // Lets the collaborators go (stopping their timer) and holds the queue again, as a new queue
    // is held, so nothing fires until it is attached and released once more. Entries stay.
    void detach();

    // Queues the item's reminder unless it is queued already, then asks for a check soon, so a
    // reminder whose moment has passed fires as soon as the program is idle.
    void add(const std::string& group, const model::CToDoItem& item);
    // Takes the item's new reminder settings, removed when disabled and added when missing; a
    // snooze ends.
    void update(const std::string& group, const model::CToDoItem& item);
    void remove(const std::string& group, std::uint32_t id);
    [[nodiscard]] bool holds(const std::string& group, std::uint32_t id) const;
    void removeAll();
    void renameGroup(const std::string& oldName, const std::string& newName);

    // The account tells the queue of every change.
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupAdded(const model::CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

    [[nodiscard]] std::optional<model::CReminderSpec> lookup(const std::string& group, std::uint32_t id) const;
    [[nodiscard]] const std::list<PendingReminder>& entries() const { return m_entries; }
    [[nodiscard]] bool isHeld() const { return m_held; }
    void release() { m_held = false; }

    // The check pass, every CheckPeriodMs while reminders are queued, and when a check was asked
    // for. Does nothing while a dialog waits for its answer.
    void onTick();
    // The user's answer to the presented dialog: the reminder takes its next state, Modify Item
    // opens the item, Delete Item asks and deletes; then the interrupted pass goes on.
    void answer(const DialogOutcome& outcome);
    // The reminder whose dialog waits for an answer.
    [[nodiscard]] const std::optional<model::ItemRef>& presented() const { return m_presented; }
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
    // Examines the entries the pass has not reached yet, until one presents its dialog.
    void continuePass();
    void fireHead();
    void advance(const model::ItemRef& fired, const DialogOutcome& outcome);
    void queueEnabled(const model::CToDoAccount& account, const std::string& group);
    void requestCheck();

    Entries m_entries;
    // Every entry by (folded group name, id), so that finding one never walks the queue; list
    // iterators stay valid while entries are relinked.
    std::unordered_map<std::string, Entries::iterator> m_index;
    std::optional<Collaborators> m_with;
    // No entry comes due before this moment (a lower bound, exact after every pass), so a check
    // and an add cost nothing while nothing is due, however many reminders are queued.
    Time m_earliest = NoMoment;
    // Entries the current pass has still to examine; kept while a dialog interrupts the pass.
    std::size_t m_passLeft = 0;
    std::optional<model::ItemRef> m_presented;
    // The presented reminder's account closed: its answer must not touch an item of the next one.
    bool m_presentedGone = false;
    bool m_held = true;
};

} // namespace quorvalen::reminders
