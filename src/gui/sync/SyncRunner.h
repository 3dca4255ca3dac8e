#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>

#include "core/base/Clock.h"
#include "core/sync/CalendarServer.h"
#include "core/sync/SyncPass.h"
#include "core/sync/SyncSettings.h"
#include "platform/mail/KeyringPassword.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class AccountBridge;

// The keyring as the sync uses it; tests give one in memory.
struct SyncKeyring
{
    std::function<platform::KeyringRead(const QString& key)> read;
    // Nothing on success, else why not (never with the password).
    std::function<std::optional<QString>(const QString& key, const QString& password)> store;
};

// The server of a login; called on the worker thread, and used there only.
using ServerFactory = std::function<std::shared_ptr<sync::CalendarServer>(
    const std::string& server, const std::string& user, const std::string& password)>;

// How a pass ended.
struct SyncOutcome
{
    bool ok = false;
    std::string error; // the first reason, when not ok
    sync::PassSummary summary;
    Time when = 0;
};

// What the server offers to a login: its task collections, or why they could not be found.
struct Discovery
{
    std::vector<sync::RemoteCollection> collections;
    std::string error; // empty on success
};

// Runs sync passes of the open account, one at a time, on a worker thread, so that the window
// stays responsive however slow the server is. The pass reaches the account through the GUI thread
// (AccountBridge); the password comes from the keyring and never from a file.
class SyncRunner final : public QObject
{
    Q_OBJECT

public:
    SyncRunner(model::CToDoAccount& account,
               SyncKeyring keyring,
               ServerFactory makeServer,
               const Clock& clock,
               QObject* parent = nullptr);
    // Stops and waits for the running pass.
    ~SyncRunner() override;
    SyncRunner(const SyncRunner&) = delete;
    SyncRunner& operator=(const SyncRunner&) = delete;

    // A pass now, or right after the one running.
    void syncNow();
    // Finds the collections of a login on the worker; done is called on this thread unless
    // context went first.
    void discover(const sync::SyncSettings& settings,
                  const std::string& password,
                  QObject* context,
                  std::function<void(const Discovery&)> done);
    // A group of the account in accountFolder was renamed: its sync files follow, at once, or once
    // the running pass has ended (it would save its state under the old name) and before the next.
    void renameGroup(const std::string& accountFolder, const std::string& oldName, const std::string& newName);
    // At exit: the running pass's requests and account calls fail at once, it ends without saving
    // its state, and it is waited for; nothing starts afterwards.
    void stop();

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const SyncKeyring& keyring() const { return m_keyring; }
    // True while a pass's own changes reach the account.
    [[nodiscard]] bool applyingPass() const;

signals:
    void passStarted();
    void passFinished(const quorvalen::gui::SyncOutcome& outcome);
    // A rename reached the sync files, the settings' skipped groups among them.
    void syncFilesRenamed();

private:
    // The server a job talks to, within reach of the GUI thread so that stop() can cancel it.
    class RunningServer
    {
    public:
        std::shared_ptr<sync::CalendarServer> hold(std::shared_ptr<sync::CalendarServer> server);
        void release();
        void cancel();

    private:
        std::mutex m_mutex;
        std::shared_ptr<sync::CalendarServer> m_server; // guarded by m_mutex
        bool m_cancelled = false;                       // guarded by m_mutex
    };

    struct Job
    {
        std::function<void()> work; // on the worker
        std::function<void()> done; // back here
    };

    void startNext();
    // The job of a pass of the open account, or nothing when none is due (then the outcome says why,
    // when there is something to say).
    std::optional<Job> preparePass();
    void launch(Job job);
    void jobEnded(const std::function<void()>& done);
    void fail(const std::string& why);
    // Carries the waiting renames into the sync files; true when there were any.
    bool applyRenames();

    model::CToDoAccount& m_account;
    SyncKeyring m_keyring;
    ServerFactory m_connect;
    const Clock& m_clock;
    AccountBridge* m_bridge;    // a child
    std::vector<Job> m_waiting; // discoveries asked while a job ran
    struct Rename
    {
        std::string folder;
        std::string oldName;
        std::string newName;
    };
    std::vector<Rename> m_renames; // waiting for the running job to end
    bool m_passWaiting = false;
    bool m_busy = false;
    bool m_stopped = false;
    std::shared_ptr<RunningServer> m_running = std::make_shared<RunningServer>();
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_workerEnded = true; // guarded by m_mutex
};

} // namespace quorvalen::gui
