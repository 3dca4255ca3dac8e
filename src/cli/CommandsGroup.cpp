// groups, group add, group rename, group remove.

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/base/Text.h"
#include "core/sync/SyncRename.h"

namespace quorvalen::cli {

namespace {

// A refusal the account explained through its messages keeps that message; otherwise this one.
ExitCode refused(CliSession& session, int messagesBefore, std::string_view fallback)
{
    // Equal counts mean that nothing was shown since the caller took its count, so the fallback is
    // the only reason the user gets. Any message in between silences it, and one refusal is not
    // explained twice.
    if (session.prompts().messagesShown() == messagesBefore) {
        session.fail(fallback);
    }
    return ExitCode::Failure;
}

} // namespace

ExitCode listGroups(Invocation& call)
{
    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success) {
        return read;
    }
    for (const model::CToDoGroup* group : snapshot.groups) {
        call.session.io().out << displayText(group->name()) << '\n';
    }
    return ExitCode::Success;
}

ExitCode addGroup(Invocation& call)
{
    CliSession& session = call.session;
    // The account is reached through the session only after this has succeeded, as in the other
    // changing commands.
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    // Counted after opening, so that a message shown while the account was opened is not taken for
    // the reason of the refusal.
    const int before = session.prompts().messagesShown();
    if (!session.account().addGroup(call.args.at(1))) {
        return refused(session, before, "The group could not be added.");
    }
    return session.finishChange();
}

ExitCode renameGroup(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& oldName = call.args.at(1);
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    // Looked up separately because a false from renameGroup does not tell a missing group from a
    // refused name.
    if (session.account().group(oldName) == nullptr) {
        return session.failNoGroup(call.args.at(0), oldName);
    }
    const int before = session.prompts().messagesShown();
    if (!session.account().renameGroup(oldName, call.args.at(2))) {
        return refused(session, before, "The group could not be renamed.");
    }
    // Done only once the account has taken the new name. A failure here just warns: the rename is
    // still saved, and the exit code comes from finishChange alone.
    if (!sync::renameGroupInSyncFiles(session.account().path(), oldName, call.args.at(2))) {
        session.io().err << "The sync files could not follow the new name; the next sync brings the old name back.\n";
    }
    return session.finishChange();
}

ExitCode removeGroup(Invocation& call)
{
    CliSession& session = call.session;
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    // False is reported as a missing group, so no lookup is needed beforehand.
    if (!session.account().removeGroup(call.args.at(1))) {
        return session.failNoGroup(call.args.at(0), call.args.at(1));
    }
    return session.finishChange();
}

} // namespace quorvalen::cli
