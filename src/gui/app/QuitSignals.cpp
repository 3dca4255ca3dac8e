#include "gui/app/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace quorvalen::gui {

namespace {

constexpr std::array<int, QuitSignals::SignalCount> HandledSignals = {SIGTERM, SIGINT, SIGHUP};

// The one thing a signal handler may reach: the write end of the socket pair (-1 while none).
// A handler cannot be given an object, so this is the process's single slot for it.
std::atomic<int> handlerSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler must not take a lock");

extern "C" void onQuitSignal(int /*number*/)
{
    const int savedErrno = errno;
    const int socket = handlerSocket.load();
    if (socket >= 0) {
        const char byte = 1;
        // A full socket already holds a request; nothing more is needed.
        [[maybe_unused]] const ssize_t written = ::write(socket, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (handlerSocket.load() >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets.data()) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(m_sockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);
    handlerSocket.store(m_sockets[1]);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        ::sigaction(HandledSignals.at(i), &action, &m_previous.at(i));
    }
}

QuitSignals::~QuitSignals()
{
    if (!isWatching()) {
        return;
    }
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        ::sigaction(HandledSignals.at(i), &m_previous.at(i), nullptr);
    }
    handlerSocket.store(-1);
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void QuitSignals::onReadable()
{
    // Several signals in a row ask once.
    std::array<char, 64> bytes{};
    while (::read(m_sockets[0], bytes.data(), bytes.size()) > 0) {
    }
    emit quitRequested();
}

} // namespace quorvalen::gui
