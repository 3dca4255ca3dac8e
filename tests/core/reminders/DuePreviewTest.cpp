// The preview of coming firings: the account's own queue run forward on a simulated clock.

#include "core/reminders/DuePreview.h"

#include <ctime>

#include <gtest/gtest.h>

#include "core/model/ToDoAccount.h"
#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/FakeClock.h"
#include "support/LocalTime.h"
#include "support/RecordingPorts.h"
#include "support/TempDir.h"

namespace quorvalen::reminders {
namespace {

using test::localTime;

// What a firing says, comparable in one expectation.
struct Seen
{
    Time at;
    std::string title;
    Time due;
    std::optional<Time> next;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{at " << seen.at << ", " << seen.title << ", due " << seen.due << ", next "
         << (seen.next ? std::to_string(*seen.next) : "none") << "}";
}

std::vector<Seen> seen(const std::vector<Firing>& firings)
{
    std::vector<Seen> result;
    for (const Firing& firing : firings) {
        EXPECT_EQ(firing.group, "Work");
        result.push_back({firing.at, firing.title, firing.due, firing.next});
    }
    return result;
}

// An open account whose queue is not attached, as a tool that only reads an account has it.
class DuePreview : public ::testing::Test
{
protected:
    DuePreview()
    {
        m_account.addListener(queue);
        m_account.newAccount(std::string("Home"));
        m_account.addGroup("Work");
    }

    std::uint32_t addItem(const std::string& title, Time due, TimeSpan lead = 0, model::RepeatKind repeat = {})
    {
        model::CToDoItem item = m_account.makeItem();
        item.title = title;
        item.reminder.dueTime = due;
        item.reminder.lead = lead;
        item.reminder.repeat = static_cast<std::int32_t>(repeat);
        item.reminder.enabled = true;
        return m_account.addItem("Work", item);
    }

    std::vector<Firing> preview(Time now, Time until, std::size_t limit = 10000)
    {
        return previewFirings(m_account, queue, m_settings, now, until, limit);
    }

    test::TempDir m_data;
    settings::MemorySettingsBackend m_backend;
    settings::CAppSettings m_settings{m_backend};
    test::FakeClock m_clock;
    model::NullAccountLock m_lock;
    test::ScriptedPrompts m_prompts;
    CReminderQueue queue;
    model::CToDoAccount m_account{m_data.path().string(), {m_settings, m_clock, m_lock, m_prompts}};
};

TEST_F(DuePreview, OneTimeReminderFiresAtTheFirstCheckAtOrAfterItsLeadAndEnds)
{
    const Time now = localTime(2026, 3, 10, 12, 0, 10);
    const Time due = localTime(2026, 3, 10, 13, 0);
    const std::uint32_t id = addItem("Pay rent", due, 15 * 60);

    EXPECT_TRUE(preview(now, localTime(2026, 3, 10, 12, 45, 9)).empty());
    const std::vector<Firing> firings = preview(now, due + 86400);
    ASSERT_EQ(firings.size(), 1U);
    EXPECT_EQ(firings[0].id, id);
    EXPECT_EQ(seen(firings), (std::vector<Seen>{{localTime(2026, 3, 10, 12, 45, 10), "Pay rent", due, std::nullopt}}));

    // The reminder is off in memory only, and the queue is left as it was found: held, attached
    // to nothing, so a reminder added now does not fire.
    model::CToDoItem item;
    ASSERT_TRUE(m_account.getItem("Work", id, item));
    EXPECT_FALSE(item.reminder.enabled);
    EXPECT_TRUE(queue.isHeld());
    addItem("Past", now - 60);
    EXPECT_EQ(queue.entries().size(), 1U);
}

TEST_F(DuePreview, DailyReminderBehindCatchesUpOnePeriodPerCheckThenWaits)
{
    const Time now = localTime(2026, 3, 10, 12, 0);
    // Three days behind; a day is 86,400 s whatever the clocks do.
    const Time first = localTime(2026, 3, 7, 8, 0);
    const auto due = [first](int days) {
        return first + days * 86400;
    };
    addItem("Daily", due(0), 0, model::RepeatKind::Day);

    EXPECT_EQ(seen(preview(now, now + 86400)),
              (std::vector<Seen>{{now, "Daily", due(0), due(1)},
                                 {now + 30, "Daily", due(1), due(2)},
                                 {now + 60, "Daily", due(2), due(3)},
                                 {now + 90, "Daily", due(3), due(4)},
                                 {due(4), "Daily", due(4), due(5)}}));
}

TEST_F(DuePreview, MonthlyReminderRunsOnPastTheEndOfAShortMonth)
{
    const Time due = localTime(2027, 1, 31, 9, 0);
    addItem("Monthly", due, 0, model::RepeatKind::Month);
    const Time march3 = localTime(2027, 3, 3, 9, 0);

    EXPECT_EQ(
        seen(preview(localTime(2027, 1, 31, 8, 0), march3)),
        (std::vector<Seen>{{due, "Monthly", due, march3}, {march3, "Monthly", march3, localTime(2027, 4, 3, 9, 0)}}));
}

TEST_F(DuePreview, RemindersDueAtOneCheckFireInQueueOrderUpToTheLimit)
{
    const Time now = localTime(2026, 3, 10, 9, 0);
    const Time ten = localTime(2026, 3, 10, 10, 0);
    // Queued first although due later: the queue's order decides, not the due times.
    addItem("Queued first", ten + 300, 300);
    addItem("Queued second", ten);

    EXPECT_EQ(
        seen(preview(now, ten + 3600)),
        (std::vector<Seen>{{ten, "Queued first", ten + 300, std::nullopt}, {ten, "Queued second", ten, std::nullopt}}));

    // The limit holds even inside one check.
    const Time eleven = ten + 3600;
    addItem("Third", eleven);
    addItem("Fourth", eleven);
    EXPECT_EQ(seen(preview(now, eleven, 1)), (std::vector<Seen>{{eleven, "Third", eleven, std::nullopt}}));
}

} // namespace
} // namespace quorvalen::reminders
