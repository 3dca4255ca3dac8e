#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QCommandLineParser>

#include "cli/CliIo.h"

namespace quorvalen::cli {

// A command the desktop program carries out when it has the account open: the name of the step
// it becomes there (for Undo), and which argument names a file to read, if any.
struct ScriptedCommand
{
    std::string_view stepName;
    int fileArgument = -1; // counted after the command words
};

// Nothing for the commands that always run here (accounts, print, send, sync, ...).
std::optional<ScriptedCommand> scriptedCommand(std::string_view words);

// Hands the parsed command line to the desktop program running on the data folder and prints its
// answer. Nothing when no program of this user answers there, or it has another account open:
// the command then runs here. A program that ends before it answered is a failure (the change
// may or may not have been saved), never a second try here.
std::optional<ExitCode> handToRunningProgram(const std::string& dataFolder,
                                             const QCommandLineParser& parser,
                                             const ScriptedCommand& command,
                                             CliIo& io);

} // namespace quorvalen::cli
