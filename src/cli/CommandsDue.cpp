// due: the reminders that will fire, worked out by the reminder queue itself.

#include <algorithm>
#include <array>

#include "cli/Commands.h"
#include "cli/DateParsing.h"
#include "cli/ItemTable.h"
#include "core/model/AccountLock.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/reminders/DuePreview.h"
#include "core/reminders/ReminderQueue.h"

namespace quorvalen::cli {

namespace {

constexpr Time DefaultSpan = 7 * 24 * 60 * 60;
// Enough for any real account; a reminder that repeats daily from long ago would otherwise fill
// the screen with its catching up.
constexpr std::size_t MaxShown = 10000;

model::OpenResult
preview(CliSession& session, const std::string& name, Time now, Time until, std::vector<reminders::Firing>& firings)
{
    // A document of its own without the lock, because the desktop program may hold the account.
    // That is safe only because nothing here writes: the account is never saved or closed (which
    // would save), and the settings behind the session only read.
    model::NullAccountLock lock;
    reminders::CReminderQueue queue;
    model::CToDoAccount account(session.account().dataFolder(),
                                {session.settings(), session.clock(), lock, session.prompts()});
    account.addListener(queue);
    const model::OpenResult opened = account.openAccount(account.accountPath(name));
    if (opened == model::OpenResult::Opened) {
        firings = reminders::previewFirings(account, queue, session.settings(), now, until, MaxShown + 1);
    }
    return opened;
}

void writeFirings(std::ostream& out, const std::vector<reminders::Firing>& firings)
{
    const std::array<TableColumn, 6> columns{{
        {"Fires", [&](std::size_t i, std::string& line) { appendLocalDateTime(line, firings[i].at); }, {}},
        {"Group", [&](std::size_t i, std::string& line) { appendCell(line, firings[i].group); }, {}},
        {"Id", [&](std::size_t i, std::string& line) { line += std::to_string(firings[i].id); }, {}},
        {"Title", [&](std::size_t i, std::string& line) { appendCell(line, firings[i].title); }, {}},
        {"Due", [&](std::size_t i, std::string& line) { appendLocalDateTime(line, firings[i].due); }, {}},
        {"Next", [&](std::size_t i, std::string& line) { appendLocalDateTime(line, firings[i].next.value_or(0)); }, {}},
    }};
    writeTable(out, columns, firings.size());
}

} // namespace

ExitCode listDue(Invocation& call)
{
    CliSession& session = call.session;
    const Time now = session.clock().now();
    const std::optional<Time> until =
        call.options.until ? parseLocalDateTime(*call.options.until) : std::optional<Time>(now + DefaultSpan);
    if (!until) {
        return usageError(session.io(),
                          "--until must be a local date and time \"YYYY-MM-DD HH:MM\" from 1970 to 2106.");
    }
    const std::string& name = call.args.at(0);
    if (const ExitCode exists = session.requireAccount(name); exists != ExitCode::Success) {
        return exists;
    }
    std::vector<reminders::Firing> firings;
    if (const model::OpenResult opened = preview(session, name, now, *until, firings);
        opened != model::OpenResult::Opened) {
        return session.failOpen(opened, name);
    }
    std::ostream& out = session.io().out;
    if (firings.empty()) {
        out << "No reminders are due by " << formatLocalDateTime(*until) << ".\n";
        return ExitCode::Success;
    }
    const bool cut = firings.size() > MaxShown;
    firings.resize(std::min(firings.size(), MaxShown));
    writeFirings(out, firings);
    if (cut) {
        session.io().err << "Only the first " << MaxShown << " firings are shown.\n";
    }
    return ExitCode::Success;
}

} // namespace quorvalen::cli
