// sync: one two-way pass of an account with its CalDAV server.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <pthread.h>

#include "cli/Commands.h"
#include "cli/CommandsSyncPassword.h"
#include "core/base/Text.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncPass.h"
#include "platform/sync/CalDavServer.h"
#include "platform/sync/Secrets.h"

namespace quorvalen::cli {

namespace {

// The group of a --collection option, or why it cannot be taken.
struct CollectionChoice
{
    std::string group;
    std::string error;
};

// Applies --collection GROUP=URL: the URL from its scheme on, so that a group name may hold '=';
// "GROUP=" goes back to the collection of the group's name.
CollectionChoice chooseCollection(sync::SyncSettings& settings, const std::string& option)
{
    std::size_t split = option.find("=https://");
    split = split == std::string::npos ? option.find("=http://") : split;
    // "Work=" holds no scheme, so the split is its last character, index 4; substr(5) then starts
    // at the end of the text and gives the empty URL that means a reset.
    if (split == std::string::npos && option.ends_with('=')) {
        split = option.size() - 1;
    }
    if (split == std::string::npos || split == 0) {
        return {"", "Give the collection as --collection GROUP=URL."};
    }
    const std::string group = option.substr(0, split);
    const std::string url = option.substr(split + 1);
    // The old choice goes first, compared without case, so a group has at most one entry. For
    // "GROUP=" this removal is the whole change.
    std::erase_if(settings.chosenCollections,
                  [&](const sync::ChosenCollection& chosen) { return equalsNoCase(chosen.group, group); });
    if (!url.empty()) {
        settings.chosenCollections.push_back({group, url});
    }
    // The check covers the whole list after the change. On failure settings keeps the refused
    // entry, so the caller must drop its copy rather than save it.
    if (const auto problem = sync::checkChosenCollections(settings)) {
        return {"", *problem};
    }
    return {group, ""};
}

// The longest a pass may take unless --wait says otherwise: long enough for a first upload of a
// large account to a slow server, short enough that a sync from cron never piles up.
constexpr int DefaultPassSeconds = 1800;
constexpr int MaxPassSeconds = 86400;

// While it lives, Ctrl+C, SIGTERM and SIGHUP cancel the client's requests instead of killing the
// program, so that the pass stops where it is and the account is saved. The signals are taken by a
// thread of its own (sigwait), which is safe where a handler could not call into the library.
class InterruptWatch
{
public:
    explicit InterruptWatch(platform::HttpClient& http)
    {
        sigemptyset(&m_signals);
        for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&m_signals, number);
        }
        // Before any other thread starts (the network library's name look-ups), so they all leave
        // these signals to the watch.
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
        m_thread = std::thread([this, &http] {
            const timespec slice{0, 100'000'000};
            while (!m_ending.load()) {
                if (sigtimedwait(&m_signals, nullptr, &slice) > 0) {
                    m_interrupted.store(true);
                    http.cancel();
                }
            }
        });
    }
    ~InterruptWatch()
    {
        m_ending.store(true);
        m_thread.join();
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    [[nodiscard]] bool interrupted() const { return m_interrupted.load(); }

private:
    sigset_t m_signals{};
    sigset_t m_previous{};
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_interrupted{false};
    std::thread m_thread;
};

// The pass's time limit of --wait, in seconds; nothing when the option is wrong.
std::optional<int> passSeconds(const CommandOptions& options)
{
    if (!options.wait) {
        return DefaultPassSeconds;
    }
    const std::string& text = *options.wait;
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc{} || end != text.data() + text.size() || seconds < 1 || seconds > MaxPassSeconds) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace

ExitCode syncAccount(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& name = call.args.at(0);
    if (const ExitCode exists = session.requireAccount(name); exists != ExitCode::Success) {
        return exists;
    }
    const std::string folder = session.account().accountPath(name);
    sync::SyncSettings settings = sync::loadSyncSettings(folder);
    const sync::SyncSettings before = settings;
    if (call.options.server) {
        if (const auto problem = sync::checkServerUrl(*call.options.server)) {
            return session.fail(*problem);
        }
        settings.server = *call.options.server;
    }
    if (call.options.user) {
        settings.user = *call.options.user;
    }
    if (settings.server.empty() || settings.user.empty()) {
        return session.fail("Name the server and the user the first time: sync " + quotedName(name)
                            + " --server URL --user NAME.");
    }
    std::optional<std::string> chosenGroup;
    if (call.options.collection) {
        const CollectionChoice choice = chooseCollection(settings, *call.options.collection);
        if (!choice.error.empty()) {
            return session.fail(choice.error);
        }
        chosenGroup = choice.group;
    }
    const std::optional<int> seconds = passSeconds(call.options);
    if (!seconds) {
        return usageError(session.io(),
                          "--wait takes the longest the pass may take: a number of seconds from 1 to "
                              + std::to_string(MaxPassSeconds) + ".");
    }
    PasswordResult password = syncPassword(session.io(), call.options.passwordStdin, settings.user, settings.server);
    if (!password.password) {
        return session.fail(password.error);
    }
    if (const ExitCode opened = session.openForChange(name); opened != ExitCode::Success) {
        return opened;
    }
    if (chosenGroup && session.account().group(*chosenGroup) == nullptr) {
        return session.failNoGroup(name, *chosenGroup);
    }
    if (settings != before && !sync::saveSyncSettings(folder, settings)) {
        return session.fail("The sync settings could not be written to the account folder.");
    }
    platform::HttpClient http(settings.user, *password.password);
    platform::wipe(*password.password);
    http.setDeadline(std::chrono::steady_clock::now() + std::chrono::seconds(*seconds));
    platform::CalDavServer server(settings.server, http);
    sync::AccountLocalSide local(session.account());
    // Also over the save: a second Ctrl+C must not cut it short.
    const InterruptWatch watch(http);
    const sync::PassSummary summary = sync::SyncPass(folder, settings, local, server, session.clock().now()).run();
    const bool interrupted = watch.interrupted();
    const bool timedOut = !interrupted && !summary.ok() && http.pastDeadline();
    const ExitCode saved = session.finishChange();
    session.io().out << summary.line() << "\n";
    for (const std::string& notice : summary.notices) {
        session.io().out << "sync: " << notice << "\n";
    }
    for (const std::string& error : summary.errors) {
        session.io().err << "sync: " << error << "\n";
    }
    if (interrupted) {
        session.io().err << "sync: interrupted; what moved so far is kept, and the next sync goes on from there.\n";
    } else if (timedOut) {
        session.io().err << "sync: stopped after " << *seconds
                         << " s (--wait); what moved so far is kept, and the next sync goes on from there.\n";
    }
    return summary.ok() && !interrupted ? saved : ExitCode::Failure;
}

} // namespace quorvalen::cli
