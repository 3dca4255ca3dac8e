#pragma once

#include <optional>

#include <QStringList>

#include "cli/CliIo.h"
#include "cli/JsonImport.h"
#include "cli/ScriptRequest.h"

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class SettingsBackend;
}

namespace quorvalen::cli {

// Runs one command line (the program name first) and gives the exit code: 0 on success, 1 when
// something named does not exist or a rule refuses, 2 for usage errors.
int runCli(const QStringList& arguments, CliIo& io);

// What a handed-over command line reads from its files before it reaches the account: the long,
// pure part of a request, which the desktop program does away from its window's thread.
struct PreparedScript
{
    std::optional<ImportInput> import;
};

// Safe on any thread: touches no account and no settings (freshItem is the account's new item).
PreparedScript prepareScript(const ScriptRequest& request, const model::CToDoItem& freshItem);

// Carries out a command line handed over by another start of the command line, on the account the
// desktop program has open, as that command line would have alone, and gives its exit code.
// Nothing when the command is not one for the running program or names another account: the
// command line then runs it itself. A command that fails leaves the account as it was.
std::optional<int> runInRunningProgram(const ScriptRequest& request,
                                       const PreparedScript& prepared,
                                       CliIo& io,
                                       model::CToDoAccount& account,
                                       settings::SettingsBackend& settingsBackend);

} // namespace quorvalen::cli
