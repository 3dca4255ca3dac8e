#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <avahi-common/watch.h>

struct AvahiSimplePoll;

namespace quorvalen::platform {

class AvahiSession;

// The thread that talks to the Avahi daemon. avahi-client's calls are synchronous D-Bus round trips,
// so they run here, with a poll loop of their own, and the user interface only hands over tasks and
// never waits for the daemon.
class AvahiWorker final
{
public:
    using Task = std::function<void(AvahiSession&)>;

    // Nothing when the loop, its wake-up pipe or the thread cannot be made.
    static std::shared_ptr<AvahiWorker> start();
    // Ends the session (every announcement and browse with it) and joins the thread.
    ~AvahiWorker();
    AvahiWorker(const AvahiWorker&) = delete;
    AvahiWorker& operator=(const AvahiWorker&) = delete;

    // Runs the task on the worker's thread, after every task handed over before it.
    void post(Task task);

private:
    AvahiWorker() = default;
    bool open();
    void run();
    void runPending();
    static void onWakeUp(AvahiWatch* watch, int fd, AvahiWatchEvent event, void* self);

    std::mutex m_mutex;
    std::vector<Task> m_pending;
    bool m_quit = false;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    AvahiSimplePoll* m_poll = nullptr;
    AvahiSession* m_session = nullptr; // lives on the worker's stack while the loop runs
    std::thread m_thread;
};

} // namespace quorvalen::platform
