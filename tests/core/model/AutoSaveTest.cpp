/*
 * Drives automatic saving through a fake timer and a manual tick. An interval above zero starts
 * the timer, zero stops it, and a tick writes changed groups to their files. A tick after the
 * account is closed leaves it closed.
 */
#include "core/model/AutoSave.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

// The shell's timer: remembers what it was told.
class FakeTimer final : public PeriodicTimer
{
public:
    void start(std::uint32_t milliseconds) override { period = milliseconds; }
    void stop() override { period.reset(); }

    // Empty while stopped, so the test can tell a stopped timer from one with a period.
    std::optional<std::uint32_t> period;
};

using AutoSave = test::AccountFixture;

TEST_F(AutoSave, RunsOnlyWithAnIntervalAndSavesOnEachTick)
{
    makeAccount("Home", {{"Work", {test::ItemBuilder().title("a")}}});
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    FakeTimer timer;
    CAutoSave autoSave(*account, timer);

    autoSave.applyInterval(0);
    EXPECT_FALSE(autoSave.isRunning());
    EXPECT_FALSE(timer.period);
    autoSave.applyInterval(120000);
    EXPECT_TRUE(autoSave.isRunning());
    EXPECT_EQ(timer.period, 120000U);

    ASSERT_TRUE(account->setTitle("Work", 1, "changed"));
    autoSave.tick();
    EXPECT_TRUE(events.saw("aboutToSave")); // open notes store their texts first
    EXPECT_FALSE(account->group("Work")->isChanged());
    // A second group reads the file back, so the title check covers what reached the disk and not
    // what is in memory.
    CToDoGroup saved;
    ASSERT_TRUE(saved.load(groupFile("Home", "Work").string(), CurrentFormatTag));
    EXPECT_EQ(saved.items()[0].title, "changed");

    autoSave.applyInterval(0);
    EXPECT_FALSE(autoSave.isRunning());
    EXPECT_FALSE(timer.period);

    account->closeAccount();
    autoSave.tick(); // no account: nothing to do
    EXPECT_FALSE(account->isOpen());
}

} // namespace
} // namespace quorvalen::model
