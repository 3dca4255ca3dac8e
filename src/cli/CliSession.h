#pragma once

#include <cstdint>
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
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    [[nodiscard]] model::CToDoAccount& account() { return m_account; }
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
    model::CToDoAccount m_account; // last: it releases the lock when destroyed
};

// The name as the user typed it, for messages.
std::string quotedName(std::string_view name);

} // namespace quorvalen::cli
