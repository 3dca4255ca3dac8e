#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

namespace quorvalen::gui {

// What the command line asks of this start of the desktop program.
struct StartOptions
{
    bool sticky = false;         // make an item (in the running program when there is one)
    QString accountPath;         // an account folder to open instead of the last used one
    QString dataDir;             // overrides the data folder
    bool measureStartUp = false; // print the time to the first paint, then quit
};

// The outcome of reading the command line: the options to start with, or a text to print and the
// exit code to end with (help, version, a usage error).
struct CommandLine
{
    std::optional<StartOptions> options;
    std::string output;
    int exitCode = 0;
};

// Reads the program's arguments (the first one being the program itself). "sticky" counts in any
// letter case and with or without leading dashes or a slash.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace quorvalen::gui
