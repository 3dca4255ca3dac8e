#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliIo.h"
#include "cli/CliSession.h"

namespace quorvalen::cli {

struct ImportInput;

// The options a command may take, as given on the command line.
struct CommandOptions
{
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> due;
    std::optional<std::string> priority;
    std::optional<std::string> until;
    std::optional<std::string> wait;
    bool removeReminder = false;
    // What find looks for (--message and --title too) and how it prints.
    std::optional<std::string> text;
    std::optional<std::string> dueFrom;
    std::optional<std::string> dueTo;
    std::optional<std::string> createdFrom;
    std::optional<std::string> createdTo;
    bool done = false;
    bool notDone = false;
    bool noDue = false;
    bool reminder = false;
    bool json = false;
    // What print writes and shows.
    std::optional<std::string> pdf;
    std::optional<std::string> fields;
    std::optional<std::string> sort;
    // Where sync goes and how it logs in.
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::optional<std::string> collection; // GROUP=URL
    bool passwordStdin = false;
};

// One command to run: its arguments after the command words, its options and its session.
struct Invocation
{
    CliSession& session;
    std::vector<std::string> args;
    CommandOptions options;
    // An import's file as the desktop program read it before the request reached the account.
    const ImportInput* preparedImport = nullptr;
};

// Prints the problem with a pointer to --help and gives UsageError.
ExitCode usageError(CliIo& io, const std::string& problem);

// An item id as typed: a number from 1 to 4294967295, nothing else.
std::optional<std::uint32_t> idFromText(std::string_view text);

// Accounts.
ExitCode listAccounts(Invocation& call);
ExitCode newAccount(Invocation& call);

// Groups.
ExitCode listGroups(Invocation& call);
ExitCode addGroup(Invocation& call);
ExitCode renameGroup(Invocation& call);
ExitCode removeGroup(Invocation& call);

// Items.
ExitCode listItems(Invocation& call);
ExitCode addItem(Invocation& call);
ExitCode markDone(Invocation& call);
ExitCode markUndone(Invocation& call);
ExitCode deleteItem(Invocation& call);

// Reminders.
ExitCode listDue(Invocation& call);

// Finding items by text, date or condition.
ExitCode findItems(Invocation& call);
// Every word of the text anywhere in the title or message, any case, accents ignored.
ExitCode searchItems(Invocation& call);

// Other computers.
ExitCode sendItem(Invocation& call);

// Mail through the mail server of the settings.
ExitCode storeMailPassword(Invocation& call);
ExitCode mailItem(Invocation& call);

// Things to do today.
ExitCode listToday(Invocation& call);

// Printing to a PDF file.
ExitCode printItems(Invocation& call);

// Whole accounts as JSON.
ExitCode exportAccount(Invocation& call);
ExitCode importAccount(Invocation& call);

// Tasks as iCalendar files.
ExitCode exportIcal(Invocation& call);
ExitCode importIcal(Invocation& call);

// Keeping an account in step with a CalDAV server.
ExitCode syncAccount(Invocation& call);

} // namespace quorvalen::cli
