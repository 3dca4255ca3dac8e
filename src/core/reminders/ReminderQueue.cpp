/*
 * Keeps the enabled reminders of the open account in a list and fires those that are due. The
 * account's notifications add, update and remove entries; m_index finds an entry by group and id
 * and must change together with m_entries. onTick starts a pass, continuePass takes entries from
 * the head, fireHead carries out a firing and advance sets what comes next. A dialog suspends the
 * pass until answer resumes it. m_earliest may be too early but must not be too late, or a due
 * reminder would be missed.
 */
#include "core/reminders/ReminderQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/base/Text.h"
#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"
#include "core/reminders/NextDue.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::reminders {

namespace {

bool repeats(std::int32_t repeat)
{
    // A kind the program does not know would never move on, so it counts as once.
    return repeat >= static_cast<std::int32_t>(model::RepeatKind::Day)
           && repeat <= static_cast<std::int32_t>(model::RepeatKind::Year);
}

} // namespace

void CReminderQueue::attach(const Collaborators& collaborators)
{
    m_with.emplace(collaborators);
    // The timer runs only while there are entries; add starts it later when the queue is still
    // empty here.
    if (!m_entries.empty()) {
        m_with->timer.start(CheckPeriodMs);
    }
}

void CReminderQueue::detach()
{
    if (m_with) {
        m_with->timer.stop();
    }
    m_with.reset();
    // A detached queue stays held, so after a new attach the hold must be released before onTick
    // does anything.
    m_held = true;
}

// Folding the case makes spellings of a group name share one key, in line with the equalsNoCase
// tests below. The zero character keeps group "A1" with id 2 apart from group "A" with id 12.
std::string CReminderQueue::keyOf(const std::string& group, std::uint32_t id)
{
    return foldCase(group) + '\0' + std::to_string(id);
}

CReminderQueue::Entries::const_iterator CReminderQueue::findEntry(const std::string& group, std::uint32_t id) const
{
    const auto found = m_index.find(keyOf(group, id));
    return found == m_index.end() ? m_entries.end() : Entries::const_iterator(found->second);
}

CReminderQueue::Entries::iterator CReminderQueue::findEntry(const std::string& group, std::uint32_t id)
{
    const auto found = m_index.find(keyOf(group, id));
    return found == m_index.end() ? m_entries.end() : found->second;
}

void CReminderQueue::add(const std::string& group, const model::CToDoItem& item)
{
    // An item already queued is left as it is, so adding it twice neither fires it twice nor loses
    // its snooze.
    if (!item.reminder.enabled || findEntry(group, item.id) != m_entries.end()) {
        return;
    }
    m_entries.push_back({group, item.id, item.reminder, false, 0});
    m_index.emplace(keyOf(group, item.id), std::prev(m_entries.end()));
    lowerEarliest(m_entries.back());
    if (m_entries.size() == 1 && m_with) {
        m_with->timer.start(CheckPeriodMs);
    }
    requestCheck();
}

// Asks for nothing while the queue is held or a dialog is open, since onTick would return at once
// then.
void CReminderQueue::requestCheck()
{
    if (m_with && !m_held && !m_presented) {
        m_with->timer.checkSoon();
    }
}

void CReminderQueue::update(const std::string& group, const model::CToDoItem& item)
{
    if (!item.reminder.enabled) {
        remove(group, item.id);
        return;
    }
    const auto entry = findEntry(group, item.id);
    if (entry == m_entries.end()) {
        add(group, item);
    } else {
        // A changed reminder overrides a snooze. The entry keeps its place in the queue, and no
        // early check is requested, so it is looked at on the next tick.
        entry->reminder = item.reminder;
        entry->snoozed = false;
        entry->snoozeUntil = 0;
        lowerEarliest(*entry);
    }
}

bool CReminderQueue::holds(const std::string& group, std::uint32_t id) const
{
    return findEntry(group, id) != m_entries.end();
}

// A snooze time is taken as it is, while the due time is brought forward by the lead: due at 10000
// with a lead of 600 gives 9400.
Time CReminderQueue::momentOf(const PendingReminder& entry)
{
    return entry.snoozed ? entry.snoozeUntil : entry.reminder.dueTime - entry.reminder.lead;
}

void CReminderQueue::lowerEarliest(const PendingReminder& entry)
{
    m_earliest = std::min(m_earliest, momentOf(entry));
}

Time CReminderQueue::computeEarliest() const
{
    Time earliest = NoMoment;
    for (const PendingReminder& entry : m_entries) {
        earliest = std::min(earliest, momentOf(entry));
    }
    return earliest;
}

std::optional<Time> CReminderQueue::nextMoment() const
{
    // Computed afresh because m_earliest can still hold the moment of an entry that was removed or
    // moved later.
    const Time earliest = computeEarliest();
    return earliest == NoMoment ? std::nullopt : std::optional<Time>(earliest);
}

void CReminderQueue::erase(Entries::iterator entry)
{
    // The index goes first, since its key is built from the entry that the next line destroys.
    m_index.erase(keyOf(entry->group, entry->id));
    m_entries.erase(entry);
    if (m_entries.empty() && m_with) {
        m_with->timer.stop();
    }
}

void CReminderQueue::remove(const std::string& group, std::uint32_t id)
{
    const auto entry = findEntry(group, id);
    if (entry != m_entries.end()) {
        erase(entry);
    }
}

void CReminderQueue::removeAll()
{
    // The timer keeps running; the next account's reminders are queued right after.
    m_entries.clear();
    m_index.clear();
    m_earliest = NoMoment;
    // Ends a pass that is under way. A dialog still open now belongs to an item that is no longer
    // queued, so its answer must be dropped even if the next account has the same group and id.
    m_passLeft = 0;
    m_presentedGone = m_presented.has_value();
}

void CReminderQueue::renameGroup(const std::string& oldName, const std::string& newName)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (equalsNoCase(entry->group, oldName)) {
            // The old key has to be erased before the group changes, because it is computed from
            // the entry. Snooze and position survive the rename.
            m_index.erase(keyOf(entry->group, entry->id));
            entry->group = newName;
            m_index[keyOf(entry->group, entry->id)] = entry;
        }
    }
    // Without this the answer to the open dialog would look for its entry under the old name.
    if (m_presented && equalsNoCase(m_presented->group, oldName)) {
        m_presented->group = newName;
    }
}

void CReminderQueue::queueEnabled(const model::CToDoAccount& account, const std::string& group)
{
    const model::CToDoGroup* found = account.group(group);
    if (found == nullptr) {
        return;
    }
    for (const model::CToDoItem& item : found->items()) {
        if (item.reminder.enabled) {
            add(found->name(), item);
        }
    }
}

void CReminderQueue::accountOpened(const model::CToDoAccount& account)
{
    removeAll();
    for (const model::CToDoGroup& group : account.groups()) {
        queueEnabled(account, group.name());
    }
}

void CReminderQueue::accountClosed(const model::CToDoAccount& /*account*/)
{
    // Entries of a closed account could only ever be dropped.
    removeAll();
}

void CReminderQueue::groupAdded(const model::CToDoAccount& account, const std::string& group)
{
    queueEnabled(account, group);
}

void CReminderQueue::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& group)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Taken before erase, which invalidates the iterator of the erased entry only.
        const auto next = std::next(entry);
        if (equalsNoCase(entry->group, group)) {
            erase(entry);
        }
        entry = next;
    }
}

void CReminderQueue::groupRenamed(const model::CToDoAccount& /*account*/,
                                  const std::string& oldName,
                                  const std::string& newName)
{
    renameGroup(oldName, newName);
}

void CReminderQueue::itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items)
{
    for (const model::ItemRef& ref : items) {
        model::CToDoItem item;
        if (account.getItem(ref.group, ref.id, item) && item.reminder.enabled) {
            add(ref.group, item);
        }
    }
}

void CReminderQueue::itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items)
{
    for (const model::ChangedItem& changed : items) {
        model::CToDoItem item;
        // Other changes are skipped, so editing just the title, for example, does not cancel a
        // snooze.
        if (changed.what.has(model::ItemChange::Reminder)
            && account.getItem(changed.item.group, changed.item.id, item)) {
            update(changed.item.group, item);
        }
    }
}

void CReminderQueue::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    for (const model::ItemRef& ref : items) {
        remove(ref.group, ref.id);
    }
}

// Gives the queue's own copy of the reminder; a snooze does not show in it.
std::optional<model::CReminderSpec> CReminderQueue::lookup(const std::string& group, std::uint32_t id) const
{
    const auto entry = findEntry(group, id);
    if (entry == m_entries.end()) {
        return std::nullopt;
    }
    return entry->reminder;
}

bool CReminderQueue::isDue(const PendingReminder& entry, Time now) const
{
    return !m_presented && momentOf(entry) <= now;
}

void CReminderQueue::moveToBack(Entries::iterator entry)
{
    // Relinks the node without copying it, so the iterators stored in m_index stay valid.
    m_entries.splice(m_entries.end(), m_entries, entry);
}

void CReminderQueue::onTick()
{
    if (m_held || !m_with || m_presented) {
        return;
    }
    // A pass in which nothing is due only turns every entry once round the queue, which leaves
    // the order as it was; so an idle check moves nothing.
    const Time now = m_with->clock.now();
    if (m_earliest > now) {
        return;
    }
    // The stored value may come from an entry that is gone. If it says 100, the time is 120 and
    // the real earliest is 500, this corrects it to 500 and the check ends.
    m_earliest = computeEarliest();
    if (m_earliest > now) {
        return;
    }
    // Each entry gets at most one turn in a pass, even when it goes to the back still due; a
    // reminder several periods behind therefore fires once per pass.
    m_passLeft = m_entries.size();
    continuePass();
}

void CReminderQueue::continuePass()
{
    // Entries removed while a dialog waited shorten what is left of the pass.
    m_passLeft = std::min(m_passLeft, m_entries.size());
    while (m_passLeft > 0 && !m_presented) {
        // Counted before firing, so an entry that opens a dialog has used its turn when answer
        // resumes the pass. With A, B, C and only B due, A goes to the back, B waits for its
        // answer and goes to the back, then C does, which restores the order A, B, C.
        --m_passLeft;
        if (isDue(m_entries.front(), m_with->clock.now())) {
            fireHead();
        } else if (m_entries.size() > 1) {
            moveToBack(m_entries.begin());
        }
        // Firing can remove entries; the limit keeps front from being called on an empty list.
        m_passLeft = std::min(m_passLeft, m_entries.size());
    }
    if (!m_presented) {
        m_earliest = computeEarliest();
    }
}

// Firing in this order: sound, mail, note, flash, dialog; only then the next state, so a
// program that ends while the dialog is open still has the reminder enabled on disk.
void CReminderQueue::fireHead()
{
    // A copy, because the account calls below may change or remove the entry itself.
    const PendingReminder fired = m_entries.front();
    model::CToDoItem item;
    // The item no longer exists in the account, so its entry is dropped without firing.
    if (!m_with->account.getItem(fired.group, fired.id, item)) {
        erase(m_entries.begin());
        return;
    }
    const model::CReminderSpec& reminder = fired.reminder;
    if (reminder.playSound) {
        m_with->actions.playSound(m_with->settings.get<settings::Setting::ReminderSound>());
    }
    if (reminder.email) {
        m_with->actions.mailItem(fired.group, item);
    }
    if (reminder.showNote) {
        const model::CToDoAccount::UnrecordedScope byItself(m_with->account);
        m_with->account.setNoteVisibility(fired.group, fired.id, true);
    }
    m_with->actions.flashNote(fired.group, fired.id);
    if (reminder.displayMessage) {
        // Set before the dialog is requested, so that any call coming back into the queue already
        // finds it occupied.
        m_presented = model::ItemRef{fired.group, fired.id};
        m_with->actions.presentReminder(fired.group, item);
        return;
    }
    // Without a dialog the firing counts as dismissed, which is the default outcome.
    advance({fired.group, fired.id}, {});
}

void CReminderQueue::answer(const DialogOutcome& outcome)
{
    if (!m_presented || !m_with) {
        return;
    }
    // Still presented while Delete Item asks, so no other dialog opens meanwhile.
    const model::ItemRef fired = *m_presented;
    if (m_presentedGone) {
        m_presented.reset();
        m_presentedGone = false;
        return;
    }
    // Modify and delete move the reminder on like a dismissal first, so answering no to the delete
    // question does not make the same due time fire again.
    advance(fired, outcome);
    if (outcome.result == DialogResult::ModifyItem) {
        m_with->actions.modifyItem(fired.group, fired.id);
    } else if (outcome.result == DialogResult::DeleteItem
               && m_with->prompts.askYesNo(std::string(model::messages::DeleteItemsQuestion))) {
        m_with->account.deleteItem(fired.group, fired.id);
    }
    m_presented.reset();
    // While held the rest of the pass is left; a later onTick begins a full one.
    if (!m_held) {
        continuePass();
    }
}

void CReminderQueue::advance(const model::ItemRef& fired, const DialogOutcome& outcome)
{
    auto entry = findEntry(fired.group, fired.id);
    if (entry == m_entries.end()) {
        return; // the item or its reminder went away while the dialog was open
    }
    if (outcome.result == DialogResult::Snoozed) {
        // The snooze lives only in this entry: the item in the account keeps its due time, and
        // removeAll forgets the snooze.
        entry->snoozed = true;
        entry->snoozeUntil = outcome.snoozeUntil;
        lowerEarliest(*entry);
        moveToBack(entry);
    } else if (repeats(entry->reminder.repeat)) {
        // One period from the old due time, not from now, so a reminder that is behind catches up
        // one firing at a time.
        const model::CReminderSpec& reminder = entry->reminder;
        const model::CToDoAccount::UnrecordedScope byItself(m_with->account);
        m_with->account.setDueTime(fired.group, fired.id, nextDueTime(reminder.dueTime, reminder.repeat));
        // Changing the account can come back through the notifications above and alter the queue,
        // so the old iterator is not reused. A daily reminder due Monday 9:00 and dismissed on
        // Wednesday is now due Tuesday 9:00 and fires again in a later pass.
        entry = findEntry(fired.group, fired.id);
        if (entry != m_entries.end()) {
            moveToBack(entry);
        }
    } else {
        // The entry is not erased here; update removes it when itemsChanged reports the reminder
        // as disabled.
        m_with->account.disableReminder(fired.group, fired.id);
    }
}

} // namespace quorvalen::reminders
