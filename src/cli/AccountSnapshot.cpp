#include "cli/AccountSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "core/base/Text.h"
#include "core/model/AccountFile.h"
#include "core/model/DamagedGroups.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"

namespace quorvalen::cli {

namespace fs = std::filesystem;

namespace {

// The account file's format tag, or nothing when the file is missing, damaged or unknown.
std::optional<std::string> formatTagOf(const fs::path& folder)
{
    const std::optional<model::AccountFile> file = model::readAccountFileAt(model::accountFilePath(folder.string()));
    if (!file || !model::isKnownFormat(file->formatTag)) {
        return std::nullopt;
    }
    return file->formatTag;
}

// The format tag comes first because the group files are read according to it. Without a known tag
// the account counts as not readable, and the notice about the other program is not printed.
ExitCode readUnlocked(CliSession& session, const std::string& name, AccountSnapshot& out)
{
    const fs::path folder = session.account().accountPath(name);
    const std::optional<std::string> formatTag = formatTagOf(folder);
    if (!formatTag) {
        return session.failOpen(model::OpenResult::NotReadable, name);
    }
    session.io().err << "The account is open in another Quorvalen program; showing its files as last saved.\n";
    std::set<std::string> damaged;
    out.readWithoutLock = model::loadGroupFolder(folder.string(), *formatTag, damaged);
    // Opened through the account document, the document itself says this.
    if (const std::optional<std::string> message = model::damagedGroupsMessage(damaged)) {
        session.io().err << *message << '\n';
    }
    return ExitCode::Success;
}

// In name order, as the desktop's group tree shows them.
void sortByName(std::vector<const model::CToDoGroup*>& groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const model::CToDoGroup* a, const model::CToDoGroup* b) {
        return compareNoCase(a->name(), b->name()) < 0;
    });
}

} // namespace

const model::CToDoGroup* AccountSnapshot::group(std::string_view name) const
{
    // Letter case is ignored. With no match the result is null, which readChosenGroups() turns
    // into an error.
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const model::CToDoGroup* candidate) {
        return equalsNoCase(candidate->name(), name);
    });
    return it == groups.end() ? nullptr : *it;
}

ExitCode readAccount(CliSession& session, const std::string& name, AccountSnapshot& out)
{
    if (const ExitCode exists = session.requireAccount(name); exists != ExitCode::Success) {
        return exists;
    }
    model::CToDoAccount& account = session.account();
    if (session.inRunningProgram()) {
        // The running program's account as it is now, saved or not.
        if (!session.hasOpen(name)) {
            return session.fail(model::messages::AccountInUse);
        }
        for (const model::CToDoGroup& group : account.groups()) {
            out.groups.push_back(&group);
        }
        sortByName(out.groups);
        return ExitCode::Success;
    }
    // An opened account is never closed here: closing saves, and a read-only command must not
    // write anything. The account document lets the lock go when it is destroyed.
    const model::OpenResult result = account.openAccount(account.accountPath(name));
    if (result == model::OpenResult::InUse) {
        if (const ExitCode read = readUnlocked(session, name, out); read != ExitCode::Success) {
            return read;
        }
    } else if (result != model::OpenResult::Opened) {
        return session.failOpen(result, name);
    }
    const std::vector<model::CToDoGroup>& groups =
        result == model::OpenResult::Opened ? account.groups() : out.readWithoutLock;
    for (const model::CToDoGroup& group : groups) {
        out.groups.push_back(&group);
    }
    sortByName(out.groups);
    return ExitCode::Success;
}

ExitCode readChosenGroups(CliSession& session,
                          const std::vector<std::string>& args,
                          AccountSnapshot& out,
                          std::vector<const model::CToDoGroup*>& chosen)
{
    // args must hold at least the account name; at() throws otherwise.
    if (const ExitCode read = readAccount(session, args.at(0), out); read != ExitCode::Success) {
        return read;
    }
    chosen = out.groups;
    if (args.size() > 1) {
        const model::CToDoGroup* group = out.group(args.at(1));
        if (group == nullptr) {
            return session.failNoGroup(args.at(0), args.at(1));
        }
        chosen = {group};
    }
    return ExitCode::Success;
}

} // namespace quorvalen::cli
