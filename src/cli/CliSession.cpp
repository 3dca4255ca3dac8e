/*
 * Gives a command its account, with common ways to find, open, save and report on it. A session
 * either owns an account document over a data folder or borrows the one the running program has
 * open, and m_account points to whichever it is. A command that changes something calls
 * openForChange first and finishChange last; a borrowed account is neither opened nor closed by
 * them. Problems end in fail, whose exit code the caller can return as it is.
 */
#include "cli/CliSession.h"

#include <filesystem>
#include <optional>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/AccountFile.h"
#include "core/model/AccountManagement.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/NameRules.h"

namespace quorvalen::cli {

namespace fs = std::filesystem;

std::string quotedName(std::string_view name)
{
    return '"' + displayText(name) + '"';
}

// Members are initialised in the order the class declares them, so the settings, clock and prompts
// must be declared before m_ownAccount, which is given them, and m_account after it.
CliSession::CliSession(const std::string& dataFolder,
                       settings::SettingsBackend& settingsBackend,
                       model::AccountLock& lock,
                       CliIo& io)
    : m_io(io)
    , m_settings(settingsBackend)
    , m_prompts(io.err)
    , m_ownAccount(std::in_place, dataFolder, model::AccountServices{m_settings, m_clock, lock, m_prompts})
    , m_account(&*m_ownAccount)
{}

// Leaves m_ownAccount empty and does not connect m_prompts to the account; the caller does that
// for the length of the command.
CliSession::CliSession(model::CToDoAccount& running, settings::SettingsBackend& settingsBackend, CliIo& io)
    : m_io(io)
    , m_settings(settingsBackend)
    , m_prompts(io.err)
    , m_account(&running)
{}

ExitCode CliSession::fail(std::string_view message)
{
    m_io.err << message << '\n';
    return ExitCode::Failure;
}

ExitCode CliSession::checkAccountName(const std::string& name)
{
    if (const std::optional<std::string> problem = model::nameProblem(name)) {
        return fail(*problem);
    }
    return ExitCode::Success;
}

bool CliSession::accountExists(const std::string& name) const
{
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // account.
    std::error_code error;
    return fs::is_regular_file(model::accountFilePath(m_account->accountPath(name)), error);
}

fs::path fileInFolder(const std::string& folder, const std::string& typed)
{
    // With folder /srv/work, "a.json" becomes /srv/work/a.json and "/tmp/a.json" stays as it is.
    // With no folder a relative name is left to the process's current directory.
    const fs::path path(typed);
    return folder.empty() || path.is_absolute() ? path : fs::path(folder) / path;
}

fs::path CliSession::fileAt(const std::string& typed) const
{
    return fileInFolder(m_workingFolder, typed);
}

bool CliSession::hasOpen(const std::string& name) const
{
    // Compares the folders on disk rather than their spelling, so a link to the open account's
    // folder matches too. A missing folder gives false.
    std::error_code error;
    return m_account->isOpen() && fs::equivalent(m_account->path(), m_account->accountPath(name), error);
}

ExitCode CliSession::failOpen(model::OpenResult result, const std::string& name)
{
    switch (result) {
    case model::OpenResult::Opened:
        // Lets callers pass on the result of openAccount without testing it first.
        return ExitCode::Success;
    case model::OpenResult::InUse:
        return fail(model::messages::AccountInUse);
    case model::OpenResult::InvalidName:
        return fail(model::messages::UnusableName);
    case model::OpenResult::Cancelled:
    case model::OpenResult::NotReadable:
        // Neither result says what is wrong, so the disk is looked at below: first whether the
        // account exists, then the state of its file.
        break;
    }
    if (!accountExists(name)) {
        return fail("There is no account named " + quotedName(name) + ".");
    }
    return fail(model::accountNotOpenedMessage(model::checkAccountFile(m_account->accountPath(name)).state));
}

ExitCode CliSession::requireAccount(const std::string& name)
{
    if (const ExitCode named = checkAccountName(name); named != ExitCode::Success) {
        return named;
    }
    if (!accountExists(name)) {
        return fail("There is no account named " + quotedName(name) + ".");
    }
    return ExitCode::Success;
}

ExitCode CliSession::failNoGroup(const std::string& account, const std::string& group)
{
    return fail("There is no group named " + quotedName(group) + " in account " + quotedName(account) + ".");
}

ExitCode CliSession::failNoItem(const std::string& group, std::uint32_t id)
{
    return fail("Group " + quotedName(group) + " has no item with id " + std::to_string(id) + ".");
}

ExitCode CliSession::openForChange(const std::string& name)
{
    if (const ExitCode exists = requireAccount(name); exists != ExitCode::Success) {
        return exists;
    }
    if (inRunningProgram()) {
        // The running program is not made to switch accounts; the name has to be the one it has
        // open.
        return hasOpen(name) ? ExitCode::Success : fail(model::messages::AccountInUse);
    }
    return failOpen(m_account->openAccount(m_account->accountPath(name)), name);
}

ExitCode CliSession::finishChange(model::SaveScope scope)
{
    // Saved here rather than only by closing, because closing does not say what failed.
    const bool saved = m_account->save(model::CurrentFormatTag, scope);
    // Fetched before closing, because closing saves again and could replace the problem to report.
    const model::SaveProblem problem = m_account->lastSaveProblem();
    if (!inRunningProgram()) {
        m_account->closeAccount();
    }
    if (saved) {
        return ExitCode::Success;
    }
    const std::string reason = " (" + fileErrorText(problem.error) + ")";
    if (scope == model::SaveScope::Together) {
        return fail("Nothing was saved" + reason + "; the account is as it was before.");
    }
    // Reported ahead of the groups, whose names are listed only when the account file itself was
    // written.
    if (problem.accountFile) {
        return fail("The account file could not be written" + reason + "; nothing was saved.");
    }
    // Two groups Home and Work become "Home", "Work", with the comma placed only between names.
    std::string unsaved;
    for (const std::string& group : problem.groups) {
        unsaved += (unsaved.empty() ? "" : ", ") + quotedName(group);
    }
    return fail("These groups could not be saved" + reason + ": " + unsaved + ".");
}

} // namespace quorvalen::cli
