#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CliIo.h"
#include "cli/CliPrompts.h"
#include "core/base/Clock.h"
#include "core/model/AccountLock.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::cli {

// The account document of one command with the services it borrows, and the steps every command
// shares: checking a name, opening an account to change it and saving it once at the end.
class CliSession
{
public:
    CliSession(const std::string& dataFolder,
               settings::SettingsBackend& settingsBackend,
               model::AccountLock& lock,
               CliIo& io);
    // A command carried out for another command line by the desktop program, on the account it
    // has open: nothing is opened, locked or closed, and changes are saved where they are made.
    CliSession(model::CToDoAccount& running, settings::SettingsBackend& settingsBackend, CliIo& io);
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    [[nodiscard]] model::CToDoAccount& account() { return *m_account; }
    // The running program's account, when the command runs inside that program.
    [[nodiscard]] bool inRunningProgram() const { return !m_ownAccount; }
    // A file named on the command line: relative names are taken from the folder the command
    // line was started in, which for a command handed to the running program is not its own.
    [[nodiscard]] std::filesystem::path fileAt(const std::string& typed) const;
    void setWorkingFolder(std::string folder) { m_workingFolder = std::move(folder); }
    // Whether the named account of the data folder is the one the account document has open.
    [[nodiscard]] bool hasOpen(const std::string& name) const;
    [[nodiscard]] CliPrompts& prompts() { return m_prompts; }
    [[nodiscard]] CliIo& io() { return m_io; }
    // The desktop program's settings, only ever read.
    [[nodiscard]] settings::CAppSettings& settings() { return m_settings; }
    [[nodiscard]] const Clock& clock() const { return m_clock; }

    // Writes the message to the error stream and gives Failure.
    ExitCode fail(std::string_view message);
    // Failure with the name rule's message when the account name could not be a folder name.
    ExitCode checkAccountName(const std::string& name);
    // Whether the data folder holds an account of that name (a folder with its account file).
    [[nodiscard]] bool accountExists(const std::string& name) const;
    // Success when the name is usable and names an account of the data folder; else its message.
    ExitCode requireAccount(const std::string& name);
    // Failure with the message for a group the account does not have.
    ExitCode failNoGroup(const std::string& account, const std::string& group);
    // Failure with the message for an item the group does not have.
    ExitCode failNoItem(const std::string& group, std::uint32_t id);
    // Opens the account for a command that changes it; the account document takes the lock.
    ExitCode openForChange(const std::string& name);
    // Saves once, reports what could not be written and why, and closes the account. Saved
    // together, the changes land whole or not at all.
    ExitCode finishChange(model::SaveScope scope = model::SaveScope::EachFile);
    // The message for an open that did not succeed.
    ExitCode failOpen(model::OpenResult result, const std::string& name);

private:
    CliIo& m_io;
    SystemClock m_clock;
    settings::CAppSettings m_settings;
    CliPrompts m_prompts;
    std::string m_workingFolder;                     // empty: this process's own
    std::optional<model::CToDoAccount> m_ownAccount; // last: it releases the lock when destroyed
    model::CToDoAccount* m_account;
};

// The name as the user typed it, for messages.
std::string quotedName(std::string_view name);
// A file name as typed in a command line started in folder (none: the current one).
std::filesystem::path fileInFolder(const std::string& folder, const std::string& typed);

} // namespace quorvalen::cli
