// The sync pass on its worker thread: the account is changed on the GUI thread while events run,
// an account that closes under a pass keeps its state, failures reach the status line, passes
// asked for while one runs follow it, and the timers follow the settings.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "SyncFixture.h"
#include "core/model/ToDoAccount.h"
#include "gui/sync/SyncController.h"

namespace quorvalen::gui::test {
namespace {

// Records on which thread the account heard of new items.
class ThreadListener final : public model::AccountListener
{
public:
    // Adds up the items over all calls. onGuiThread can only turn false, so a single call on
    // another thread is enough to fail the test at the end.
    void itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items) override
    {
        added += static_cast<int>(items.size());
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    int added = 0;
    bool onGuiThread = true;
};

class SyncRunnerTest : public SyncFixture
{
protected:
    // Built on first use, so a test can write settings and fill the server before the controller
    // exists. Later calls return the same one until m_controller is reset.
    SyncController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<SyncController>(*account, keyring(), connect(), clock, &m_statusBar);
        }
        return *m_controller;
    }
    // Waits for the pass under way, and those asked for meanwhile.
    bool waitForPasses(QSignalSpy& finished, int count)
    {
        // Waits by running the event loop, which the pass depends on, because its changes to the
        // account are made on the GUI thread; a plain blocking wait would starve it. The count
        // alone is not enough, as a follow-up pass may still be running. More passes than count
        // are accepted, so tests that need an exact number check it themselves.
        return QTest::qWaitFor([&] { return finished.count() >= count && !controller().runner().busy(); }, 10000);
    }
    [[nodiscard]] QString statusText() { return controller().statusLine()->text(); }

    QWidget m_statusBar;
    // Declared after m_statusBar, which it is given a pointer to, so it is destroyed first.
    std::unique_ptr<SyncController> m_controller;
};

TEST_F(SyncRunnerTest, ItemsArriveOnTheGuiThreadWhileTheWindowKeepsRunning)
{
    configure();
    addServerTask("a", "Call the bank");
    addServerTask("b", "Water the plants");
    ThreadListener listener;
    account->addListener(listener);
    // Atomic because the timer raises it on the GUI thread while the hook reads it on the worker.
    std::atomic<int> ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    // Stays at -1 if the hook never ran, which fails the comparison below as well.
    int ticksWhileListing = -1;
    // The server is slow; the event loop must go on meanwhile.
    observed->beforeList = [&] {
        // In 200 ms a 5 ms timer can fire about 40 times. The test asks for more than 5, which
        // leaves room for a busy machine but not for a blocked event loop.
        const int before = ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ticksWhileListing = ticks - before;
    };
    QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);

    controller().syncNow();
    // Checked before the event loop runs again: the pass must count as under way, and the status
    // line must say so, by the time syncNow() returns.
    EXPECT_TRUE(controller().runner().busy());
    EXPECT_EQ(statusText(), QStringLiteral("Syncing…"));
    ASSERT_TRUE(waitForPasses(finished, 1));
    // The listener is a local object, so it has to be taken off the account before it goes out of
    // scope.
    account->removeListener(listener);

    EXPECT_GT(ticksWhileListing, 5) << "the GUI thread was blocked during the pass";
    EXPECT_EQ(titles(), (std::vector<std::string>{"Call the bank", "Water the plants"}));
    EXPECT_EQ(listener.added, 2);
    EXPECT_TRUE(listener.onGuiThread);
    EXPECT_EQ(logins, std::vector<std::string>{std::string(ServerUrl) + " me pw"});
    EXPECT_FALSE(stateText().empty());
    EXPECT_TRUE(statusText().startsWith(QStringLiteral("Synced "))) << statusText().toStdString();
    EXPECT_NE(controller().statusLine()->toolTip().indexOf(QStringLiteral("2 received")), -1)
        << controller().statusLine()->toolTip().toStdString();
    // The group files were written through the account.
    m_controller.reset();
    // The controller was built on a reference to the account and is gone by now. Reopening Me must
    // bring both titles back without another pass.
    restart();
    ASSERT_EQ(open("Me"), model::OpenResult::Opened);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Call the bank", "Water the plants"}));
}

TEST_F(SyncRunnerTest, AnAccountClosedOrReplacedDuringAPassKeepsItsStateAndTheServerItsTasks)
{
    // Both changes act on the same account object: after the first it is closed, after the second
    // it is open on another account with content of its own.
    const std::vector<std::pair<const char*, std::function<void(model::CToDoAccount&)>>> cases = {
        {"closed",
         [](model::CToDoAccount& a) {
             a.closeAccount();
         }},
        {"another opened",
         [](model::CToDoAccount& a) {
             a.newAccount("Other", model::FirstRunContent::Add);
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // The first case leaves the account closed, so the second has to open Me again.
        if (!account->isOpen() || account->accountName() != "Me") {
            ASSERT_EQ(open("Me"), model::OpenResult::Opened);
        }
        configure();
        // Kept as a string because folder() follows the account and would no longer lead to Me
        // after the change.
        const std::string meFolder = folder();
        // The case name makes the resource name unique, so the second case adds a task rather than
        // writing to that of the first.
        addServerTask(std::string("x-") + name, "From the phone");
        QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
        controller().syncNow();
        ASSERT_TRUE(waitForPasses(finished, 1));
        // This undisturbed pass has to succeed, since the state and the number of tasks it leaves
        // are what the interrupted one is measured against.
        ASSERT_TRUE(finished.at(0).at(0).value<SyncOutcome>().ok);
        const std::string stateBefore = stateText();
        const std::size_t tasksBefore = server.todos("Work").size();
        observed->removes = 0;

        // The account goes away on the GUI thread while the worker lists the collection.
        observed->beforeList = [&, change = change] {
            // The blocking call holds the worker inside the listing until the GUI thread has made
            // the change, so the pass surely continues with the account gone. It would hang if the
            // GUI thread were not running events, as waitForPasses() does. The copy of change is
            // captured because it is a structured binding.
            QMetaObject::invokeMethod(
                qApp, [&] { change(*account); }, Qt::BlockingQueuedConnection);
        };
        controller().syncNow();
        ASSERT_TRUE(waitForPasses(finished, 2));
        observed->beforeList = nullptr;

        const auto outcome = finished.at(1).at(0).value<SyncOutcome>();
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find("closed or changed"), std::string::npos) << outcome.error;
        // Read through the saved folder, as stateText() would look in the account that is open
        // now.
        const auto bytes = readWholeFile(meFolder + "/" + std::string(sync::StateFileName));
        EXPECT_EQ(bytes ? std::string(bytes->begin(), bytes->end()) : "", stateBefore);
        // A pass that took the vanished items for deleted ones would send removals to the server
        // here.
        EXPECT_EQ(observed->removes.load(), 0);
        EXPECT_EQ(server.todos("Work").size(), tasksBefore);
        EXPECT_TRUE(statusText().isEmpty() || statusText().startsWith(QStringLiteral("Sync failed")));
    }
}

// A collection renamed on the server renames the open group through the GUI thread; the pass's own
// rename neither stops it nor loses the group's item UIDs.
TEST_F(SyncRunnerTest, ACollectionRenamedOnTheServerRenamesTheOpenGroup)
{
    configure();
    addServerTask("a", "Call the bank");
    QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
    controller().syncNow();
    ASSERT_TRUE(waitForPasses(finished, 1));
    // names maps a collection's address to its display name, so this renames it on the server
    // while its address stays the same.
    server.names["http://fake/cal/Work/"] = "Office";
    // Pass 2 takes the new name over and pass 3 shows that things have settled. Had the rename
    // lost the item UIDs, a task would be sent or received again, so both passes must count no
    // items at all.
    for (int pass = 2; pass <= 3; ++pass) {
        controller().syncNow();
        ASSERT_TRUE(waitForPasses(finished, pass));
        const auto outcome = finished.last().at(0).value<SyncOutcome>();
        EXPECT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.summary.sent + outcome.summary.received + outcome.summary.conflicts, 0U) << pass;
    }
    // The group rename made by the pass must not have caused a further pass.
    EXPECT_EQ(finished.count(), 3);
    EXPECT_EQ(account->groupNames(), std::vector<std::string>{"Office"});
    EXPECT_EQ(titles("Office"), std::vector<std::string>{"Call the bank"});
    // The old group name must not have been sent back to the server either.
    EXPECT_EQ(server.names.at("http://fake/cal/Work/"), "Office");
}

// A group renamed or deleted while a pass runs stops the pass, which starts afresh; the sync files
// take the new name after the stopped pass and before the next, so that the group keeps its
// collection. A rename between passes reaches them at once, the skipped groups among them.
TEST_F(SyncRunnerTest, GroupsRenamedOrDeletedDuringAPassAreFollowed)
{
    configure();
    addServerTask("a", "Call the bank");
    QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
    controller().syncNow();
    ASSERT_TRUE(waitForPasses(finished, 1));
    ASSERT_EQ(titles(), std::vector<std::string>{"Call the bank"});
    // Runs one pass and makes the change while it lists. The pass is stopped and a new one
    // follows, but only the new one reports, so the count rises by one.
    const auto duringAPass = [&](std::function<void()> change) {
        // The pass that follows the stopped one lists again, so the hook must act only the first
        // time: exchange(false) returns true just once. The flag sits behind a shared_ptr because
        // std::function needs a copyable callable and an atomic cannot be copied.
        auto once = std::make_shared<std::atomic<bool>>(true);
        observed->beforeList = [this, once, change] {
            if (once->exchange(false)) {
                QMetaObject::invokeMethod(qApp, change, Qt::BlockingQueuedConnection);
            }
        };
        const int before = static_cast<int>(finished.count());
        controller().syncNow();
        EXPECT_TRUE(waitForPasses(finished, before + 1));
        observed->beforeList = nullptr;
        const auto outcome = finished.last().at(0).value<SyncOutcome>();
        EXPECT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(finished.count(), before + 1) << "the stopped pass tells nothing";
    };
    const auto uidsText = [&] {
        const auto bytes = readWholeFile(folder() + "/" + std::string(sync::UidsFileName));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };

    duringAPass([&] { ASSERT_TRUE(account->renameGroup("Work", "Office")); });
    EXPECT_EQ(account->groupNames(), std::vector<std::string>{"Office"});
    EXPECT_EQ(titles("Office"), std::vector<std::string>{"Call the bank"});
    EXPECT_NE(stateText().find("Office"), std::string::npos) << stateText();
    // The tabs limit the search to a whole field. The collection keeps Work in its address, so the
    // bare word would not tell an old group name from that.
    EXPECT_EQ(stateText().find("\tWork\t"), std::string::npos) << stateText();
    EXPECT_NE(uidsText().find("Office"), std::string::npos) << uidsText();
    // Had the group lost its link, the next pass would have created a second collection for
    // Office.
    EXPECT_EQ(server.names.size(), 1U) << "the same collection";
    EXPECT_EQ(server.todos("Work").size(), 1U);
    EXPECT_EQ(observed->removes.load(), 0);

    // Between passes; a skipped group stays skipped under its new name.
    sync::SyncSettings skipping = sync::loadSyncSettings(folder());
    // Private is marked as skipped before the group exists, so no pass can send it to the server.
    skipping.skippedGroups = {"Private"};
    ASSERT_TRUE(sync::saveSyncSettings(folder(), skipping));
    ASSERT_TRUE(account->addGroup("Private"));
    ASSERT_TRUE(account->renameGroup("Private", "Secret"));
    ASSERT_TRUE(account->renameGroup("Office", "Errands"));
    // Read right after the renames with no pass in between, so the files must have been rewritten
    // during the call itself.
    EXPECT_NE(stateText().find("Errands"), std::string::npos) << stateText();
    EXPECT_EQ(sync::loadSyncSettings(folder()).skippedGroups, std::vector<std::string>{"Secret"});
    controller().syncNow();
    ASSERT_TRUE(waitForPasses(finished, static_cast<int>(finished.count()) + 1));
    // One collection still: Errands kept its own, and Secret, being skipped, got none.
    EXPECT_EQ(server.names.size(), 1U);
    EXPECT_EQ(server.todos("Work").size(), 1U);

    // A group deleted under a pass: the next one takes its collection with it.
    duringAPass([&] { ASSERT_TRUE(account->removeGroup("Errands")); });
    // The stopped pass and the one after it are over, and the second has removed the collection of
    // the deleted group.
    EXPECT_TRUE(server.names.empty());
    EXPECT_EQ(stateText().find("Errands"), std::string::npos) << stateText();
}

TEST_F(SyncRunnerTest, FailuresReachTheStatusLineWithoutADialog)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        QString expected;
    };
    // The order matters: the first case needs a folder without settings, and the file written by
    // later cases stays. Calling configure() again also puts back the password that the second
    // case cleared.
    const std::vector<Case> cases = {
        {"no server", [] {}, QStringLiteral("Sync failed: No sync server is set for this account.")},
        {"no password",
         [&] {
             configure();
             passwords.clear();
         },
         QStringLiteral("Sync failed: No password is stored for me; give it in Sync Settings.")},
        {"keyring locked",
         [&] {
             configure();
             keyringError = QStringLiteral("locked");
         },
         QStringLiteral("Sync failed: The keyring could not be read: locked")},
        {"server down",
         [&] {
             configure();
             server.down = true;
         },
         QStringLiteral("Sync failed: down")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // A new spy for each case, so the count of 1 refers to this pass although the controller
        // is shared.
        QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
        controller().syncNow();
        ASSERT_TRUE(waitForPasses(finished, 1));
        EXPECT_EQ(statusText(), c.expected);
        // With no modal window open, the status line and its tool tip are all that reports the
        // failure.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(controller().statusLine()->toolTip().isEmpty());
        // Both switches are turned back, so that the next case fails for its own reason only.
        keyringError.reset();
        server.down = false;
    }
}

TEST_F(SyncRunnerTest, PassesAskedForDuringAPassMakeOneMoreAfterIt)
{
    configure();
    // running counts the listings in progress and most keeps the highest number seen; it would
    // reach 2 if two passes overlapped.
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    observed->beforeList = [&] {
        most = std::max(most.load(), ++running);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        --running;
    };
    QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
    // The first call starts a pass, and the other two arrive while it is under way and merge into
    // a single follow-up, which makes two passes and not three.
    controller().syncNow();
    controller().syncNow();
    controller().syncNow();
    ASSERT_TRUE(waitForPasses(finished, 2));
    // Gives an unwanted third pass time to report before the exact count is checked.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(most.load(), 1);
}

TEST_F(SyncRunnerTest, StoppingAtExitEndsTheRunningPassWithoutItsState)
{
    configure();
    addServerTask("a", "From the phone");
    std::atomic<bool> listing = false;
    observed->beforeList = [&] {
        listing = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    controller().syncNow();
    // Stops only once the worker is inside the listing, so that it is a running pass that gets
    // stopped and not one still waiting to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listing.load(); }, 5000));
    controller().runner().stop();
    // Checked straight after stop(), with no wait: neither the state file nor the listed task may
    // have come through.
    EXPECT_EQ(stateText(), "");
    EXPECT_TRUE(titles().empty());
    controller().syncNow(); // nothing starts after the stop
    QTest::qWait(50);
    // The only login is that of the stopped pass; a new pass would have added a second.
    EXPECT_EQ(logins.size(), 1U);
}

TEST_F(SyncRunnerTest, StoppingCancelsARequestThatWouldNotEnd)
{
    configure();
    std::atomic<bool> listing = false;
    // A server that never answers until it is cancelled (or, failing that, for a long time).
    observed->beforeList = [&] {
        listing = true;
        // At 3000 rounds of 10 ms the hook gives up after about 30 s. That is well beyond the 10 s
        // allowed below, so only the cancel can make the test pass, yet a failing run still ends.
        for (int i = 0; i < 3000 && !observed->cancelled; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    controller().syncNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listing.load(); }, 5000));
    QElapsedTimer stopping;
    stopping.start();
    controller().runner().stop();
    // Shows that stop() reached the server object the worker is using, the same one that the hook
    // polls.
    EXPECT_TRUE(observed->cancelled);
    EXPECT_LT(stopping.elapsed(), 10000);
    EXPECT_EQ(stateText(), "");
}

TEST_F(SyncRunnerTest, TheTimersFollowTheSettingsAndTheAccount)
{
    configure(15, true);
    // Makes the controller take up the settings: 15 minutes become an interval of 900000 ms, and
    // the delay after a change is 20 s unless set otherwise.
    controller().reload();
    EXPECT_TRUE(controller().periodicTimer().isActive());
    EXPECT_EQ(controller().periodicTimer().interval(), 15 * 60 * 1000);
    EXPECT_EQ(controller().changeTimer().interval(), 20 * 1000);

    // A change of the user's starts a pass a little later; what the pass brings starts none.
    controller().setChangeDelay(30);
    addServerTask("a", "From the phone");
    QSignalSpy finished(&controller().runner(), &SyncRunner::passFinished);
    model::CToDoItem item = account->makeItem();
    item.title = "Mine";
    // Added through the account, as a user's change would be, which is enough to start the change
    // timer; no syncNow() is called here.
    account->addItem("Work", item);
    EXPECT_TRUE(controller().changeTimer().isActive());
    ASSERT_TRUE(waitForPasses(finished, 1));
    EXPECT_EQ(titles(), (std::vector<std::string>{"From the phone", "Mine"}));
    EXPECT_FALSE(controller().changeTimer().isActive());
    // More than three times the 30 ms delay, so a pass set off by the received task would have
    // shown up by now.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1);

    account->closeAccount();
    EXPECT_FALSE(controller().periodicTimer().isActive());
    EXPECT_FALSE(controller().hasServer());
    ASSERT_EQ(open("Me"), model::OpenResult::Opened);
    // Reopening the account brings the timer back by itself, without a call to reload().
    EXPECT_TRUE(controller().periodicTimer().isActive());

    configure(0, false);
    controller().reload();
    EXPECT_FALSE(controller().periodicTimer().isActive());
    // The same kind of change as before, but with onChange off it must leave the change timer
    // alone.
    account->addItem("Work", item);
    EXPECT_FALSE(controller().changeTimer().isActive());
}

} // namespace
} // namespace quorvalen::gui::test
