/*
 * Runs an AvahiSession on its own thread and feeds it tasks from other threads. post() queues a
 * task under the mutex and writes a byte to a pipe; the poll loop sees the byte, and onWakeUp()
 * runs what is queued. The destructor uses the same path to stop the loop, then joins the thread
 * before freeing what it used.
 */
#include "platform/discovery/AvahiWorker.h"

#include <array>
#include <system_error>
#include <utility>

#include <avahi-common/simple-watch.h>
#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>

#include "platform/discovery/AvahiSession.h"

namespace quorvalen::platform {

std::shared_ptr<AvahiWorker> AvahiWorker::start()
{
    std::shared_ptr<AvahiWorker> worker(new AvahiWorker());
    if (!worker->open()) {
        return nullptr;
    }
    try {
        // The thread takes a raw pointer: a shared one would keep the worker alive from inside its
        // own thread, and the destructor that stops the loop would not run.
        worker->m_thread = std::thread([raw = worker.get()] { raw->run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return worker;
}

bool AvahiWorker::open()
{
    std::array<int, 2> fds{-1, -1};
    if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    // Stored before the loop is made, so the destructor closes both ends if that fails.
    m_wakeRead = fds[0];
    m_wakeWrite = fds[1];
    m_poll = avahi_simple_poll_new();
    return m_poll != nullptr;
}

AvahiWorker::~AvahiWorker()
{
    if (m_thread.joinable()) {
        {
            const std::scoped_lock lock(m_mutex);
            m_quit = true;
        }
        post({});
        m_thread.join();
    }
    if (m_poll != nullptr) {
        avahi_simple_poll_free(m_poll);
    }
    for (const int fd : {m_wakeRead, m_wakeWrite}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void AvahiWorker::post(Task task)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (task) {
            m_pending.push_back(std::move(task));
        }
    }
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

void AvahiWorker::run()
{
    const AvahiPoll* api = avahi_simple_poll_get(m_poll);
    AvahiWatch* wake = api->watch_new(api, m_wakeRead, AVAHI_WATCH_IN, &AvahiWorker::onWakeUp, this);
    if (wake == nullptr) {
        qInfo("Finding other computers is off: the discovery thread could not watch its wake-up pipe.");
        return;
    }
    {
        AvahiSession session(api);
        m_session = &session;
        runPending();
        avahi_simple_poll_loop(m_poll);
        m_session = nullptr;
        // The session frees its browsers, resolvers, announcements and client here, before the loop.
    }
    api->watch_free(wake);
}

void AvahiWorker::onWakeUp(AvahiWatch* /*watch*/, int fd, AvahiWatchEvent /*event*/, void* self)
{
    // Drain first, then take the tasks. The other way round, a task queued in between could have
    // its byte swallowed and be left waiting.
    std::array<char, 64> drain{};
    while (::read(fd, drain.data(), drain.size()) > 0) {
    }
    static_cast<AvahiWorker*>(self)->runPending();
}

void AvahiWorker::runPending()
{
    std::vector<Task> tasks;
    bool quit = false;
    {
        const std::scoped_lock lock(m_mutex);
        tasks.swap(m_pending);
        quit = m_quit;
    }
    // Runs outside the lock, so a task may itself call post(), and other threads are not held up
    // by a daemon round trip.
    for (Task& task : tasks) {
        task(*m_session);
    }
    if (quit) {
        avahi_simple_poll_quit(m_poll);
    }
}

} // namespace quorvalen::platform
