/*
 * Maps the words typed on a command line to the function that carries them out, through one
 * constant table that also holds the argument limits, accepted options and help text of each
 * command. A lookup tries the first two positional arguments as a name and then the first alone,
 * and reports how many it used, so that a caller can tell the command's words from its arguments.
 * The row found carries a function pointer to run with an Invocation. Nothing here changes at run
 * time, so lookups share no mutable state and need no order of calls.
 */
#include "cli/CommandTable.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvalen::cli {

namespace {

// The mask says what add accepts, not what it requires: that --title is present is checked in
// addItem itself.
constexpr unsigned AddOptions = TitleOption | MessageOption | DueOption | PriorityOption;
// The search conditions are accepted together here, although find takes exactly one; criteriaOf in
// the find command counts them and refuses none or several. A from/to pair counts as one
// condition, and --json is not a condition at all. --title and --message share their bits with
// add, where they give the new item's text instead of the text to look for.
constexpr unsigned FindOptions = TitleOption | MessageOption | TextOption | DueFromOption | DueToOption
                                 | CreatedFromOption | CreatedToOption | DoneFilterOption | NotDoneFilterOption
                                 | NoDueFilterOption | ReminderFilterOption | JsonOption;

// The array takes its size from its rows, so a new command needs just a row here and a function to
// run. A row's words must be one word, or two with a single space between them, because
// findCommand builds no other form. The two numbers are the fewest and most arguments after those
// words: print has 1 and 2, so "print Home" and "print Home Work" both fit. They must agree with
// the argument text and with the indexes the function reads from args.
constexpr std::array Commands{
    CommandSpec{"accounts", "", 0, 0, 0, listAccounts, "List the accounts in the data folder."},
    CommandSpec{"account new", "NAME", 1, 1, 0, newAccount, "Create an account with its first group and item."},
    CommandSpec{"groups", "ACCOUNT", 1, 1, 0, listGroups, "List the groups of an account."},
    CommandSpec{"group add", "ACCOUNT NAME", 2, 2, 0, addGroup, "Add a group."},
    CommandSpec{"group rename", "ACCOUNT OLD NEW", 3, 3, 0, renameGroup, "Rename a group."},
    CommandSpec{"group remove", "ACCOUNT NAME", 2, 2, 0, removeGroup, "Remove a group and its items."},
    CommandSpec{"items", "ACCOUNT [GROUP]", 1, 2, 0, listItems, "List the items of an account or of one group."},
    CommandSpec{"add",
                "ACCOUNT GROUP --title TEXT [--message TEXT] [--due \"YYYY-MM-DD HH:MM\"] [--priority LEVEL]",
                2,
                2,
                AddOptions,
                addItem,
                "Add an item; prints its id."},
    CommandSpec{"done",
                "ACCOUNT GROUP ID [--remove-reminder]",
                3,
                3,
                RemoveReminderOption,
                markDone,
                "Mark an item done (its reminder stays unless --remove-reminder)."},
    CommandSpec{"undone", "ACCOUNT GROUP ID", 3, 3, 0, markUndone, "Mark an item not done."},
    CommandSpec{"delete", "ACCOUNT GROUP ID", 3, 3, 0, deleteItem, "Delete an item."},
    CommandSpec{"due",
                "ACCOUNT [--until \"YYYY-MM-DD HH:MM\"]",
                1,
                1,
                UntilOption,
                listDue,
                "List the reminders that fire by --until (default: a week from now), in firing order."},
    CommandSpec{"find",
                "ACCOUNT (--message TEXT | --title TEXT | --text TEXT | --due-from D --due-to D"
                " | --created-from D --created-to D | --done | --not-done | --no-due | --reminder) [--json]",
                1,
                1,
                FindOptions,
                findItems,
                "List the items of every group that match one condition."},
    CommandSpec{"search",
                "ACCOUNT TEXT [--json]",
                2,
                2,
                JsonOption,
                searchItems,
                "List the items of every group whose title or message holds every word of TEXT, in any letter "
                "case, with or without accents."},
    CommandSpec{"send",
                "ACCOUNT GROUP ID|all HOST [--wait SECONDS]",
                4,
                4,
                WaitOption,
                sendItem,
                "Send an item (or all of a group's) to the program on another computer, each on its own connection; "
                "prints accepted, rejected or no answer."},
    CommandSpec{"today",
                "ACCOUNT [--json]",
                1,
                1,
                JsonOption,
                listToday,
                "List what is not done and due by the end of today, overdue items included."},
    CommandSpec{"print",
                "ACCOUNT [GROUP] --pdf FILE [--fields title,due,priority,status,message,group] [--sort FIELD]",
                1,
                2,
                PdfOption | FieldsOption | SortOption,
                printItems,
                "Print the items of an account or of one group as a table to a PDF file (fields and sort order "
                "default to the desktop program's print settings)."},
    CommandSpec{"mail password",
                "",
                0,
                0,
                0,
                storeMailPassword,
                "Keep the mail server password, read from standard input, in the desktop's keyring."},
    CommandSpec{"mail send",
                "ACCOUNT GROUP ID",
                3,
                3,
                0,
                mailItem,
                "Send an item to \"Mail To\" through the mail server of the settings, as a reminder does."},
    CommandSpec{"export", "ACCOUNT", 1, 1, 0, exportAccount, "Write the whole account as JSON to standard output."},
    CommandSpec{"import",
                "ACCOUNT FILE",
                2,
                2,
                0,
                importAccount,
                "Add the groups and items of an exported JSON file (\"-\": standard input)."},
    CommandSpec{"ical export",
                "ACCOUNT [GROUP]",
                1,
                2,
                0,
                exportIcal,
                "Write the items of an account or of one group as iCalendar tasks (.ics) to standard output."},
    CommandSpec{"ical import",
                "ACCOUNT GROUP FILE",
                3,
                3,
                0,
                importIcal,
                "Add the tasks of an iCalendar file (.ics; \"-\": standard input) to a group."},
    CommandSpec{"sync",
                "ACCOUNT [--server URL] [--user NAME] [--password-stdin] [--collection GROUP=URL] [--wait SECONDS]",
                1,
                1,
                ServerOption | UserOption | PasswordStdinOption | CollectionOption | WaitOption,
                syncAccount,
                "One two-way sync pass of the account with its CalDAV server; prints what moved."},
};

} // namespace

// The span views the static array without copying it, so it stays valid for the whole run and
// keeps the order of the rows.
std::span<const CommandSpec> commandTable()
{
    return Commands;
}

// Gives a pointer into the static table, which the caller must not free, or null when no row
// matches. wordCount is written only on a match, so it means nothing after a null result.
const CommandSpec* findCommand(const QStringList& positional, qsizetype& wordCount)
{
    // For "group add Home Work" the two-word pass matches "group add" and sets wordCount to 2. For
    // "groups Home" that pass finds no row, and the second matches "groups" with wordCount 1.
    for (const qsizetype words : {qsizetype{2}, qsizetype{1}}) {
        // A lone "accounts" skips the two-word pass here, and an empty list skips both and ends in
        // null.
        if (positional.size() < words) {
            continue;
        }
        const QString named = positional.mid(0, words).join(QLatin1Char(' '));
        for (const CommandSpec& spec : Commands) {
            // The length is passed along because a string_view does not promise a terminating
            // zero. The comparison is exact, letter case included.
            if (named == QLatin1StringView(spec.words.data(), static_cast<qsizetype>(spec.words.size()))) {
                wordCount = words;
                return &spec;
            }
        }
    }
    return nullptr;
}

bool isCommandGroup(const QString& word)
{
    // The added space makes the prefix end at a word boundary: "group" becomes "group ", which
    // starts "group add" but not "groups". A complete one-word command such as "add" gives false,
    // and so does an empty word, since no row begins with a space.
    const std::string prefix = word.toStdString() + ' ';
    return std::any_of(
        Commands.begin(), Commands.end(), [&](const CommandSpec& spec) { return spec.words.starts_with(prefix); });
}

} // namespace quorvalen::cli
