#include "core/reminders/DuePreview.h"

#include <algorithm>
#include <utility>

#include "core/model/ToDoAccount.h"
#include "core/reminders/ReminderQueue.h"

namespace quorvalen::reminders {

namespace {

constexpr Time CheckPeriod = CReminderQueue::CheckPeriodMs / 1000;

// The time the simulated checks run at.
class SimulatedClock final : public Clock
{
public:
    explicit SimulatedClock(Time now)
        : m_now(now)
    {}

    [[nodiscard]] Time now() const override { return m_now; }
    void set(Time now) { m_now = now; }

private:
    Time m_now;
};

// Writes down every firing and dismisses its dialog. The note's flash comes with every firing,
// before the reminder moves on, so the item and the due time it fires for can still be read.
class RecordingActions final : public ReminderActions
{
public:
    RecordingActions(const model::CToDoAccount& account,
                     const CReminderQueue& queue,
                     const Clock& clock,
                     std::vector<Firing>& firings)
        : m_account(account)
        , m_queue(queue)
        , m_clock(clock)
        , m_firings(firings)
    {}

    void playSound(const std::string& /*soundFile*/) override {}
    void mailItem(const std::string& /*group*/, const model::CToDoItem& /*item*/) override {}
    void flashNote(const std::string& group, std::uint32_t id) override
    {
        Firing firing{m_clock.now(), group, id, {}, 0, std::nullopt};
        model::CToDoItem item;
        if (m_account.getItem(group, id, item)) {
            firing.title = item.title;
            firing.due = item.reminder.dueTime;
        }
        if (const std::optional<model::CReminderSpec> queued = m_queue.lookup(group, id)) {
            firing.due = queued->dueTime;
        }
        m_firings.push_back(std::move(firing));
    }
    void presentReminder(const std::string& /*group*/, const model::CToDoItem& /*item*/) override {}
    void modifyItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}

private:
    const model::CToDoAccount& m_account;
    const CReminderQueue& m_queue;
    const Clock& m_clock;
    std::vector<Firing>& m_firings;
};

// Attaches the queue to the preview's collaborators for one scope, so that it never outlives
// them attached, even when the preview ends early.
class PreviewAttachment
{
public:
    PreviewAttachment(CReminderQueue& queue, const CReminderQueue::Collaborators& with)
        : m_queue(queue)
        , m_wasHeld(queue.isHeld())
    {
        m_queue.attach(with);
        m_queue.release();
    }
    PreviewAttachment(const PreviewAttachment&) = delete;
    PreviewAttachment& operator=(const PreviewAttachment&) = delete;
    ~PreviewAttachment()
    {
        m_queue.detach();
        if (!m_wasHeld) {
            m_queue.release();
        }
    }

private:
    CReminderQueue& m_queue;
    bool m_wasHeld;
};

// The next check after the one at check that can find something due: the following one, or the
// first at or after moment.
Time nextCheck(Time check, Time moment)
{
    if (moment <= check + CheckPeriod) {
        return check + CheckPeriod;
    }
    return check + (moment - check + CheckPeriod - 1) / CheckPeriod * CheckPeriod;
}

void fillNext(const model::CToDoAccount& account, std::vector<Firing>& firings, std::size_t first)
{
    for (std::size_t i = first; i < firings.size(); ++i) {
        model::CToDoItem item;
        if (account.getItem(firings[i].group, firings[i].id, item) && item.reminder.enabled) {
            firings[i].next = item.reminder.dueTime;
        }
    }
}

} // namespace

std::vector<Firing> previewFirings(model::CToDoAccount& account,
                                   CReminderQueue& queue,
                                   settings::CAppSettings& settings,
                                   Time now,
                                   Time until,
                                   std::size_t limit)
{
    std::vector<Firing> firings;
    SimulatedClock clock(now);
    model::NullUserPrompts prompts;
    NullReminderTimer timer;
    RecordingActions actions(account, queue, clock, firings);
    const PreviewAttachment attached(queue, {account, clock, settings, actions, prompts, timer});
    for (Time check = now; check <= until && firings.size() < limit;) {
        clock.set(check);
        const std::size_t first = firings.size();
        queue.onTick();
        // Every dialog is dismissed, which lets the check go on.
        while (queue.presented()) {
            queue.answer({});
        }
        fillNext(account, firings, first);
        const std::optional<Time> moment = queue.nextMoment();
        if (!moment || *moment > until) {
            break;
        }
        check = nextCheck(check, *moment);
    }
    // One check can fire several reminders, the last of them past the limit.
    if (firings.size() > limit) {
        firings.resize(limit);
    }
    return firings;
}

} // namespace quorvalen::reminders
