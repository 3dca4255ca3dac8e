/*
 * Runs discoveries and sync passes one after another, each on a thread of its own, with the
 * results brought back to the thread of this object. Requests are noted in m_waiting or
 * m_passWaiting; startNext() picks one, launch() starts it, and jobEnded() joins the thread,
 * applies waiting renames, reports and calls startNext() again. m_busy, the queues and the renames
 * belong to the GUI thread and have no lock; the worker shares just m_workerEnded and the
 * RunningServer, both under a mutex. After stop() no further job starts.
 */
#include "gui/sync/SyncRunner.h"

#include <chrono>
#include <utility>

#include <QCoreApplication>
#include <QPointer>

#include "core/model/ToDoAccount.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncRename.h"
#include "gui/sync/AccountBridge.h"
#include "platform/sync/Secrets.h"
#include "platform/sync/SyncKeyring.h"

namespace quorvalen::gui {

SyncRunner::SyncRunner(
    model::CToDoAccount& account, SyncKeyring keyring, ServerFactory makeServer, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_account(account)
    , m_keyring(std::move(keyring))
    , m_connect(std::move(makeServer))
    , m_clock(clock)
    , m_bridge(new AccountBridge(account, this))
{}

SyncRunner::~SyncRunner()
{
    stop();
}

// stop() may come while the factory is still making the server, when there is nothing to cancel
// yet. The flag remembers it, and the server is cancelled as soon as it arrives here.
std::shared_ptr<sync::CalendarServer> SyncRunner::RunningServer::hold(std::shared_ptr<sync::CalendarServer> server)
{
    const std::lock_guard lock(m_mutex);
    m_server = server;
    if (m_cancelled && server) {
        server->cancel();
    }
    return server;
}

// Called before the job's own pointer goes, so that the last reference is the worker's and the
// server is destroyed on that thread.
void SyncRunner::RunningServer::release()
{
    const std::lock_guard lock(m_mutex);
    m_server.reset();
}

void SyncRunner::RunningServer::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_server) {
        m_server->cancel();
    }
}

bool SyncRunner::applyingPass() const
{
    return m_bridge->applying();
}

void SyncRunner::syncNow()
{
    if (m_stopped) {
        return;
    }
    // A flag and not a count: three requests during one pass lead to one more pass, not three.
    m_passWaiting = true;
    startNext();
}

void SyncRunner::discover(const sync::SyncSettings& settings,
                          const std::string& password,
                          QObject* context,
                          std::function<void(const Discovery&)> done)
{
    if (m_stopped) {
        return;
    }
    auto found = std::make_shared<Discovery>();
    Job job;
    platform::guardSecrets();
    // The worker fills found and the done step reads it after the work has ended, so it needs no
    // lock. The lambda is mutable so that it can wipe its own copy of the password once the server
    // is made.
    job.work = [found, makeServer = m_connect, running = m_running, settings, secret = password]() mutable {
        const std::shared_ptr<sync::CalendarServer> server =
            running->hold(makeServer(settings.server, settings.user, secret));
        platform::wipe(secret);
        const sync::ServerResult<std::string> home = server->home({});
        sync::ServerResult<std::vector<sync::RemoteCollection>> listed;
        // Without a home there is nowhere to list, so the second request is left out and the first
        // error is the one reported.
        if (home.value) {
            listed = server->collections(*home.value);
        }
        running->release();
        if (!home.value) {
            found->error = home.error;
        } else if (!listed.value) {
            found->error = listed.error;
        } else {
            found->collections = std::move(*listed.value);
        }
    };
    // QPointer turns null when the context is destroyed, and the answer is then dropped.
    job.done = [found, watched = QPointer<QObject>(context), done = std::move(done)] {
        if (watched) {
            done(*found);
        }
    };
    m_waiting.push_back(std::move(job));
    startNext();
}

void SyncRunner::renameGroup(const std::string& accountFolder, const std::string& oldName, const std::string& newName)
{
    m_renames.push_back({accountFolder, oldName, newName});
    if (!m_busy) {
        applyRenames();
    }
}

bool SyncRunner::applyRenames()
{
    if (m_renames.empty()) {
        return false;
    }
    // In order: a group renamed twice ends under its last name.
    const std::vector<Rename> renames = std::exchange(m_renames, {});
    // The member list was emptied beforehand, so a rename asked for by a slot of the signals sent
    // here goes into a new list and not into the one being walked. One failure does not hold up
    // the rest.
    for (const Rename& rename : renames) {
        if (!sync::renameGroupInSyncFiles(rename.folder, rename.oldName, rename.newName)) {
            fail("The sync files could not follow the renamed group \"" + rename.newName + "\".");
        }
    }
    emit syncFilesRenamed();
    return true;
}

// May be called twice, as when the destructor follows an earlier stop(): no thread is left to join
// then, and just the renames are looked at. They are applied on both ways out, so one that waited
// for the last pass is not lost.
void SyncRunner::stop()
{
    m_stopped = true;
    m_passWaiting = false;
    m_waiting.clear();
    m_bridge->shut();
    m_running->cancel();
    if (!m_worker.joinable()) {
        applyRenames();
        return;
    }
    // The worker may be waiting for the GUI thread to answer an account call: those calls are
    // answered (with a failure) while waiting, or neither side would ever go on.
    std::unique_lock lock(m_mutex);
    while (!m_workerEnded) {
        lock.unlock();
        // Delivers the calls posted to the bridge and nothing else, so no other event of the
        // window runs in the middle of stopping.
        QCoreApplication::sendPostedEvents(m_bridge, QEvent::MetaCall);
        lock.lock();
        // A new account call does not wake this condition, so the wait is cut into 20 ms slices
        // and the posted calls are looked at in between.
        m_ended.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();
    m_worker.join();
    applyRenames();
}

void SyncRunner::startNext()
{
    if (m_busy || m_stopped) {
        return;
    }
    // Discoveries go before a waiting pass, since somebody is watching the dialog for the answer.
    if (!m_waiting.empty()) {
        Job job = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        launch(std::move(job));
        return;
    }
    if (!m_passWaiting) {
        return;
    }
    // Cleared before the preparation, so that a syncNow() arriving during the keyring read sets it
    // again and gets a pass of its own.
    m_passWaiting = false;
    m_busy = true; // the keyring may run events meanwhile; a request then waits its turn
    std::optional<Job> pass = preparePass();
    m_busy = false;
    // Renames that came while m_busy was set have been held back, and a preparation that returned
    // early did not apply them.
    applyRenames();
    if (m_stopped) {
        return;
    }
    if (pass) {
        launch(std::move(*pass));
    } else {
        // No pass came of it, but a discovery may have been queued meanwhile, and no job's end
        // will look for it.
        startNext();
    }
}

std::optional<SyncRunner::Job> SyncRunner::preparePass()
{
    if (!m_account.isOpen()) {
        return std::nullopt;
    }
    const std::string folder = m_account.path();
    sync::SyncSettings settings = sync::loadSyncSettings(folder);
    if (settings.server.empty() || settings.user.empty()) {
        fail("No sync server is set for this account.");
        return std::nullopt;
    }
    if (const std::optional<std::string> problem = sync::checkServerUrl(settings.server)) {
        fail(*problem);
        return std::nullopt;
    }
    platform::KeyringRead password = m_keyring.read
                                         ? m_keyring.read(platform::syncKeyringKey(settings.user, settings.server))
                                         : platform::KeyringRead{};
    // The keyring read may have let events run, so the account can be closed or another one open
    // by now. The pass is dropped without an outcome, or it would pair one account's folder with
    // another's items.
    if (m_stopped || !m_account.isOpen() || m_account.path() != folder) {
        return std::nullopt;
    }
    // A group renamed while the keyring was asked: the pass must see the files under its new name.
    if (applyRenames()) {
        // The rename may have changed group names in the settings read above.
        settings = sync::loadSyncSettings(folder);
    }
    if (password.status == platform::KeyringStatus::Missing) {
        fail("No password is stored for " + settings.user + "; give it in Sync Settings.");
        return std::nullopt;
    }
    if (password.status != platform::KeyringStatus::Found) {
        fail("The keyring could not be read: " + password.error.toStdString());
        return std::nullopt;
    }
    m_bridge->begin();
    emit passStarted();
    auto summary = std::make_shared<sync::PassSummary>();
    Job job;
    platform::guardSecrets();
    // The worker gets copies and shared objects, and the time is read here, so it touches neither
    // m_account nor m_clock itself.
    job.work = [summary,
                makeServer = m_connect,
                running = m_running,
                local = std::shared_ptr<sync::LocalSide>(m_bridge->workerSide()),
                folder,
                settings,
                secret = password.password.toStdString(),
                now = m_clock.now()]() mutable {
        const std::shared_ptr<sync::CalendarServer> server =
            running->hold(makeServer(settings.server, settings.user, secret));
        platform::wipe(secret);
        *summary = sync::SyncPass(folder, settings, *local, *server, now).run();
        running->release();
    };
    platform::wipe(password.password);
    // Runs on the GUI thread after the worker has been joined, so the summary is complete and no
    // longer shared.
    job.done = [this, summary] {
        if (m_bridge->interrupted()) {
            // Stopped by a group renamed or deleted under it: it starts afresh instead.
            m_passWaiting = true;
            return;
        }
        SyncOutcome outcome;
        outcome.ok = summary->ok();
        // The first error is taken just for a failed pass, as front() on an empty list is
        // undefined. The whole list goes along in the summary.
        outcome.error = summary->ok() ? std::string() : summary->errors.front();
        outcome.summary = *summary;
        outcome.when = m_clock.now();
        emit passFinished(outcome);
    };
    return job;
}

// The former thread must have been joined, as jobEnded() does: assigning to a joinable std::thread
// ends the program.
void SyncRunner::launch(Job job)
{
    m_busy = true;
    {
        const std::lock_guard lock(m_mutex);
        // Set before the thread exists; otherwise stop() could still see the former job's true and
        // skip answering the account calls, then block in join().
        m_workerEnded = false;
    }
    m_worker = std::thread([this, work = std::move(job.work), done = std::move(job.done)]() mutable {
        work();
        // Queued, so that done runs on the thread of this object; Qt drops the call if the object
        // is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, done = std::move(done)] { jobEnded(done); }, Qt::QueuedConnection);
        {
            const std::lock_guard lock(m_mutex);
            m_workerEnded = true;
        }
        m_ended.notify_all();
    });
}

void SyncRunner::jobEnded(const std::function<void()>& done)
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_busy = false;
    // Comes before startNext(), so that the next pass reads the files under the new names.
    applyRenames();
    // A pass cut short by stop() sends no outcome.
    if (m_stopped) {
        return;
    }
    // m_busy is already false, so a slot that calls syncNow() from here can start the next job at
    // once; the startNext() below then finds it busy and returns.
    done();
    startNext();
}

// Reports a failure outside a pass through the same signal, with ok left false. It can come
// without a passStarted() before it, as when no server is set.
void SyncRunner::fail(const std::string& why)
{
    SyncOutcome outcome;
    outcome.error = why;
    outcome.summary.errors.push_back(why);
    outcome.when = m_clock.now();
    emit passFinished(outcome);
}

} // namespace quorvalen::gui
