// The reminder queue's check pass over a large queue: what an idle program pays every 30 s.

#include <benchmark/benchmark.h>

#include "BenchAccount.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"

namespace quorvalen::bench {
namespace {

struct NoActions final : reminders::ReminderActions
{
    void playSound(const std::string& /*soundFile*/) override {}
    void mailItem(const std::string& /*group*/, const model::CToDoItem& /*item*/) override {}
    void flashNote(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void presentReminder(const std::string& /*group*/, const model::CToDoItem& /*item*/) override {}
    void modifyItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
};

// Reminders due from a day ahead on. Idle: no check fires. One due: before each check one more
// reminder comes due (its item is gone, so firing only drops it), and the check walks the whole
// queue in order.
void checkPass(benchmark::State& state, bool oneDue)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    TemporaryFolder folder;
    AccountHarness harness(folder.path());
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings(backend);
    SystemClock clock;
    SilentPrompts prompts;
    NoActions actions;
    reminders::NullReminderTimer timer;
    reminders::CReminderQueue& queue = harness.reminderQueue();
    queue.attach({harness.account(), clock, settings, actions, prompts, timer});
    queue.release();
    model::CToDoItem item;
    item.reminder.enabled = true;
    for (std::uint32_t id = 1; id <= count; ++id) {
        item.id = id;
        item.reminder.dueTime = clock.now() + 86400 + id;
        queue.add("Group " + std::to_string(id % 20), item);
    }
    model::CToDoItem due = item;
    due.id = count + 1;
    due.reminder.dueTime = clock.now();
    for (auto _ : state) {
        if (oneDue) {
            state.PauseTiming();
            queue.add("Gone", due); // asks for a check, which the null timer never runs
            state.ResumeTiming();
        }
        queue.onTick();
    }
    queue.detach();
}

BENCHMARK_CAPTURE(checkPass, idle, false)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkPass, oneDue, true)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvalen::bench
