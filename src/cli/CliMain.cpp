/*
 * Turns a command line into one command run, on an account read from the data folder or on the one
 * a running desktop program has open. Both ways start in parseCommand, which gives either an exit
 * code, when the line ends early, or a checked command. runCli then settles the data folder,
 * offers a scriptable command to the running program and otherwise runs it in a session of its
 * own. On the receiving side prepareScript reads an import's input first, and runInRunningProgram
 * parses the same arguments again and runs the command as one edit step of the open account.
 */
#include "cli/CliMain.h"

#include <array>
#include <sstream>
#include <string>
#include <variant>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "cli/CliSession.h"
#include "cli/CommandTable.h"
#include "cli/ScriptClient.h"
#include "core/base/FileIo.h"
#include "core/settings/ReadOnlySettingsBackend.h"
#include "platform/FileAccountLock.h"
#include "platform/QSettingsBackend.h"

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// Described in helpText(), which also lists the commands.
void addOptions(QCommandLineParser& parser)
{
    // An entry with a third part takes a value, one without it is a plain switch; the middle part,
    // the description, stays empty. Registering an option only lets the parser accept it: to reach
    // a command it also needs a row in one of the two tables of commandOptions. The options
    // data-dir, help and version have no row there because they are read directly from the parser.
    parser.addOptions({
        {u"data-dir"_s, {}, u"DIR"_s},
        {u"title"_s, {}, u"TEXT"_s},
        {u"message"_s, {}, u"TEXT"_s},
        {u"due"_s, {}, u"YYYY-MM-DD HH:MM"_s},
        {u"priority"_s, {}, u"LEVEL"_s},
        {u"until"_s, {}, u"YYYY-MM-DD HH:MM"_s},
        {u"wait"_s, {}, u"SECONDS"_s},
        {u"remove-reminder"_s, {}},
        {u"text"_s, {}, u"TEXT"_s},
        {u"due-from"_s, {}, u"DATE"_s},
        {u"due-to"_s, {}, u"DATE"_s},
        {u"created-from"_s, {}, u"DATE"_s},
        {u"created-to"_s, {}, u"DATE"_s},
        {u"done"_s, {}},
        {u"not-done"_s, {}},
        {u"no-due"_s, {}},
        {u"reminder"_s, {}},
        {u"json"_s, {}},
        {u"pdf"_s, {}, u"FILE"_s},
        {u"fields"_s, {}, u"LIST"_s},
        {u"sort"_s, {}, u"FIELD"_s},
        {u"server"_s, {}, u"URL"_s},
        {u"user"_s, {}, u"NAME"_s},
        {u"password-stdin"_s, {}},
        {u"collection"_s, {}, u"GROUP=URL"_s},
        {{u"h"_s, u"help"_s}, {}},
        {u"version"_s, {}},
    });
}

// The list of commands is built from the command table, so a new entry shows up by itself. The
// options below it are fixed text and have to be kept in step with addOptions by hand.
std::string helpText()
{
    std::string text = "Usage: quorvalen-cli [--data-dir DIR] COMMAND ARGUMENTS...\n\n"
                       "A command-line tool for the accounts of Quorvalen.\n\nCommands:\n";
    for (const CommandSpec& spec : commandTable()) {
        // The space after the words is added only when arguments follow, so a command without
        // arguments leaves no trailing blank.
        text += "  " + std::string(spec.words) + (spec.arguments.empty() ? "" : " ") + std::string(spec.arguments)
                + "\n      " + std::string(spec.summary) + "\n";
    }
    text += "\nOptions:\n"
            "  --data-dir DIR   Folder holding the account folders\n"
            "                   (default: $XDG_DATA_HOME/Kestrin/Quorvalen).\n"
            "  --title TEXT     Title of the new item (required by add).\n"
            "  --message TEXT   Message of the new item.\n"
            "  --due \"YYYY-MM-DD HH:MM\"\n"
            "                   Due time of the new item, local time.\n"
            "  --priority LEVEL none, low, normal or high (default none).\n"
            "  --remove-reminder\n"
            "                   With done: also switch the item's reminder off.\n"
            "  --until \"YYYY-MM-DD HH:MM\"\n"
            "                   With due: the end of the time shown, local time.\n"
            "  --wait SECONDS   With send: how long to wait for the answer (default 10;\n"
            "                   0: do not wait). With sync: the longest the pass may take\n"
            "                   (default 1800); Ctrl+C also ends it. What moved so far is kept.\n"
            "  With find, exactly one of:\n"
            "  --message TEXT   the message contains TEXT (capital and small letters count);\n"
            "  --title TEXT     the title is TEXT (capital and small letters alike);\n"
            "  --text TEXT      either of the two;\n"
            "  --due-from D, --due-to D\n"
            "                   the due time lies within these bounds (one or both);\n"
            "  --created-from D, --created-to D\n"
            "                   the creation time lies within these bounds (one or both);\n"
            "  --done, --not-done, --no-due, --reminder\n"
            "                   the item is done, is not done, has no due time, has a reminder.\n"
            "                   D is \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM\", local time; both bounds\n"
            "                   include what they name (a whole day, a whole minute).\n"
            "  --json           With find, search and today: the items as JSON, as export writes them, each with\n"
            "                   its group.\n"
            "  --server URL, --user NAME\n"
            "                   With sync: the CalDAV server's address and the user name, kept for\n"
            "                   the account after the first use.\n"
            "  --password-stdin With sync: read the password from the first line of standard input\n"
            "                   (else the keyring, else a question on the terminal).\n"
            "  --collection GROUP=URL\n"
            "                   With sync: keep the group in step with that collection of the server\n"
            "                   from now on; GROUP= goes back to the collection of the group's name.\n"
            "  -h, --help       Show this help.\n"
            "  --version        Show the version.\n\n"
            "Exit status: 0 on success, 1 when something named does not exist or is refused,\n"
            "2 when the command line is wrong.\n";
    return text;
}

std::string wrongArguments(const CommandSpec& spec)
{
    return "wrong number of arguments for '" + std::string(spec.words) + "'.\nUsage: quorvalen-cli "
           + std::string(spec.words) + " " + std::string(spec.arguments);
}

// An option with a value, the command bit that allows it and where its value goes.
struct ValueOption
{
    // Tested against the options mask of the command's table entry; a bit missing there makes the
    // option a usage error.
    OptionBit bit;
    QString name;
    // Points into the CommandOptions being filled, so a row must not be used after that object is
    // gone.
    std::optional<std::string>* value;
};

// An option without a value, the command bit that allows it and what it switches on.
struct FlagOption
{
    OptionBit bit;
    QString name;
    bool* value;
};

// Collects the options the command takes; a usage error for one it does not take.
std::optional<CommandOptions> commandOptions(const QCommandLineParser& parser, const CommandSpec& spec, CliIo& io)
{
    // Both tables below hold pointers into this object, so it has to exist before them, and they
    // are used only until it is returned.
    CommandOptions options;
    // The size must match the number of rows. Too small does not compile, but too large would add
    // rows with an empty name and a null value pointer.
    const std::array<ValueOption, 17> valueOptions{{{TitleOption, u"title"_s, &options.title},
                                                    {MessageOption, u"message"_s, &options.message},
                                                    {DueOption, u"due"_s, &options.due},
                                                    {PriorityOption, u"priority"_s, &options.priority},
                                                    {UntilOption, u"until"_s, &options.until},
                                                    {TextOption, u"text"_s, &options.text},
                                                    {DueFromOption, u"due-from"_s, &options.dueFrom},
                                                    {DueToOption, u"due-to"_s, &options.dueTo},
                                                    {CreatedFromOption, u"created-from"_s, &options.createdFrom},
                                                    {CreatedToOption, u"created-to"_s, &options.createdTo},
                                                    {WaitOption, u"wait"_s, &options.wait},
                                                    {PdfOption, u"pdf"_s, &options.pdf},
                                                    {FieldsOption, u"fields"_s, &options.fields},
                                                    {SortOption, u"sort"_s, &options.sort},
                                                    {ServerOption, u"server"_s, &options.server},
                                                    {UserOption, u"user"_s, &options.user},
                                                    {CollectionOption, u"collection"_s, &options.collection}}};
    // The same holds for this size: seven rows, seven switches.
    const std::array<FlagOption, 7> flagOptions{{{RemoveReminderOption, u"remove-reminder"_s, &options.removeReminder},
                                                 {DoneFilterOption, u"done"_s, &options.done},
                                                 {NotDoneFilterOption, u"not-done"_s, &options.notDone},
                                                 {NoDueFilterOption, u"no-due"_s, &options.noDue},
                                                 {ReminderFilterOption, u"reminder"_s, &options.reminder},
                                                 {JsonOption, u"json"_s, &options.json},
                                                 {PasswordStdinOption, u"password-stdin"_s, &options.passwordStdin}}};
    const auto misplaced = [&](const QString& name) {
        usageError(io, "--" + name.toStdString() + " cannot be used with '" + std::string(spec.words) + "'.");
    };
    // An option that is not given leaves its field without a value, while one given with empty
    // text sets it to an empty string, so a command can tell the two apart. When an option is
    // repeated, the parser hands over the last value.
    for (const ValueOption& option : valueOptions) {
        if (!parser.isSet(option.name)) {
            continue;
        }
        // Stops at the first option that does not fit, so a line with two of them reports only
        // one, in the order of the table and not in that of the command line.
        if ((spec.options & option.bit) == 0U) {
            misplaced(option.name);
            return std::nullopt;
        }
        *option.value = parser.value(option.name).toStdString();
    }
    for (const FlagOption& option : flagOptions) {
        if (!parser.isSet(option.name)) {
            continue;
        }
        if ((spec.options & option.bit) == 0U) {
            misplaced(option.name);
            return std::nullopt;
        }
        *option.value = true;
    }
    return options;
}

// The data folder as an absolute path, created when it does not exist yet.
std::optional<std::string> dataFolder(const QCommandLineParser& parser, CliIo& io)
{
    // An empty --data-dir counts as not given and leads to the default folder.
    QString folder = parser.value(u"data-dir"_s);
    if (folder.isEmpty()) {
        // The generic location carries no organisation or application name, so the program's own
        // part of the path is added here and does not depend on what the application object was
        // told.
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (shared.isEmpty()) {
            io.err << "There is no folder for program data; name one with --data-dir.\n";
            return std::nullopt;
        }
        folder = shared + u"/Kestrin/Quorvalen"_s;
    }
    // A relative folder is taken from the current directory: with /srv/work as the current
    // directory, "../notes" becomes /srv/notes. The path no longer changes its meaning if the
    // current directory does.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // Private to the user: the accounts, and in them the sync server and user name.
    if (makePrivateFolder(QFile::encodeName(folder).toStdString()) != 0) {
        io.err << "The data folder " << folder.toStdString() << " could not be created.\n";
        return std::nullopt;
    }
    // Encoded as for makePrivateFolder above, so the accounts are looked up in the very folder
    // that was just created.
    return QFile::encodeName(folder).toStdString();
}

ExitCode runCommand(const CommandSpec& spec,
                    const QStringList& args,
                    const CommandOptions& options,
                    CliIo& io,
                    const std::string& folder)
{
    // The desktop program's settings give new items their note look; they are only ever read,
    // so nothing the account writes there (such as "DefaultAccount") reaches the file.
    const platform::QSettingsBackend fileSettings(platform::QSettingsBackend::defaultFilePath());
    settings::ReadOnlySettingsBackend readOnlySettings(fileSettings);
    platform::FileAccountLock lock;
    // Declared after the settings and the lock it is given, and so destroyed before them. The
    // account document inside it lets the lock go when it is destroyed, which needs the lock to be
    // still there.
    CliSession session(folder, readOnlySettings, lock, io);
    Invocation call{session, {}, options};
    for (const QString& arg : args) {
        call.args.push_back(arg.toStdString());
    }
    return spec.run(call);
}

// What a command line asks for, once its words, arguments and options have been checked.
struct ParsedCommand
{
    // Null only until parseCommand fills it in; a command it returns has a table entry.
    const CommandSpec* spec = nullptr;
    // What follows the words of the command, its count already within the minArgs and maxArgs of
    // the entry.
    QStringList args;
    CommandOptions options;
};

// The command, or the exit code when the line ends here (help, version, a usage error).
std::variant<ExitCode, ParsedCommand> parseCommand(QCommandLineParser& parser, const QStringList& arguments, CliIo& io)
{
    addOptions(parser);
    // parse() only reports failure, whereas process() would print the error and end the whole
    // process. That matters because this also runs inside the desktop program.
    if (!parser.parse(arguments)) {
        return usageError(io, parser.errorText().toStdString());
    }
    // Looked at before the command words, so --help works with no command or an unknown one, and
    // wins over --version.
    if (parser.isSet(u"help"_s)) {
        io.out << helpText();
        return ExitCode::Success;
    }
    if (parser.isSet(u"version"_s)) {
        io.out << "quorvalen-cli " << QUORVALEN_VERSION << '\n';
        return ExitCode::Success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return usageError(io, "no command given.");
    }
    // Set by findCommand to the number of leading words that make up the command; the rest are its
    // arguments.
    qsizetype words = 0;
    const CommandSpec* spec = findCommand(positional, words);
    if (spec == nullptr) {
        // Names as much of the line as was meant as the command. If three words are given and the
        // first is a command group, the message quotes the first two; otherwise it quotes only the
        // first.
        const qsizetype named = positional.size() > 1 && isCommandGroup(positional.front()) ? 2 : 1;
        return usageError(io, "unknown command '" + positional.mid(0, named).join(u' ').toStdString() + "'.");
    }
    // For a command of two words followed by one argument, words is 2 and a single argument is
    // left.
    const QStringList args = positional.mid(words);
    // Both bounds are inclusive. The casts only bring Qt's signed sizes to the unsigned type of
    // the table; a list's size is not negative.
    if (static_cast<std::size_t>(args.size()) < spec->minArgs
        || static_cast<std::size_t>(args.size()) > spec->maxArgs) {
        return usageError(io, wrongArguments(*spec));
    }
    std::optional<CommandOptions> options = commandOptions(parser, *spec, io);
    if (!options) {
        // commandOptions has already written the message, so only the code is passed on.
        return ExitCode::UsageError;
    }
    return ParsedCommand{spec, args, std::move(*options)};
}

ExitCode run(const QStringList& arguments, CliIo& io)
{
    QCommandLineParser parser;
    std::variant<ExitCode, ParsedCommand> parsed = parseCommand(parser, arguments, io);
    if (const ExitCode* ended = std::get_if<ExitCode>(&parsed)) {
        return *ended;
    }
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    // Comes after all checks of the line, because it creates the folder: help, version and usage
    // errors leave the disk untouched. The parser is the one parseCommand filled, which still
    // holds --data-dir.
    const std::optional<std::string> folder = dataFolder(parser, io);
    if (!folder) {
        return ExitCode::Failure;
    }
    if (const std::optional<ScriptedCommand> handed = scriptedCommand(command.spec->words)) {
        // An exit code, even one for failure, ends the run here, so a command the running program
        // has dealt with is not carried out a second time. No answer means that this process runs
        // it below.
        if (const std::optional<ExitCode> answered = handToRunningProgram(*folder, parser, *handed, io)) {
            return *answered;
        }
    }
    return runCommand(*command.spec, command.args, command.options, io, *folder);
}

} // namespace

int runCli(const QStringList& arguments, CliIo& io)
{
    return static_cast<int>(run(arguments, io));
}

// Goes through the same parsing as the real run, then reads input only for an import with exactly
// two arguments. For anything else the result is empty, which is not an error.
PreparedScript prepareScript(const ScriptRequest& request, const model::CToDoItem& freshItem)
{
    QStringList arguments;
    for (const std::string& argument : request.arguments) {
        arguments.push_back(QString::fromStdString(argument));
    }
    // Usage errors are reported when the request is carried out; here they only mean nothing to read.
    std::ostringstream unused;
    // Takes the place of standard input, which here would be that of the desktop program and not
    // of the command line that sent the request.
    std::istringstream input(request.input);
    CliIo quiet{unused, unused, input};
    QCommandLineParser parser;
    std::variant<ExitCode, ParsedCommand> parsed = parseCommand(parser, arguments, quiet);
    PreparedScript prepared;
    const ParsedCommand* command = std::get_if<ParsedCommand>(&parsed);
    if (command == nullptr || command->spec->words != "import" || command->args.size() != 2) {
        return prepared;
    }
    const std::string typed = command->args.at(1).toStdString();
    // A relative name is resolved against the folder the request came from, since the running
    // program may have another current directory.
    prepared.import = readImportInput(typed, fileInFolder(request.workingFolder, typed), input, freshItem);
    return prepared;
}

std::optional<int> runInRunningProgram(const ScriptRequest& request,
                                       const PreparedScript& prepared,
                                       CliIo& io,
                                       model::CToDoAccount& account,
                                       settings::SettingsBackend& settingsBackend)
{
    QStringList arguments;
    for (const std::string& argument : request.arguments) {
        arguments.push_back(QString::fromStdString(argument));
    }
    QCommandLineParser parser;
    // Parsed again with the real streams, so help text and usage errors that prepareScript
    // discarded are written this time.
    std::variant<ExitCode, ParsedCommand> parsed = parseCommand(parser, arguments, io);
    if (const ExitCode* ended = std::get_if<ExitCode>(&parsed)) {
        return static_cast<int>(*ended);
    }
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    const std::optional<ScriptedCommand> scripted = scriptedCommand(command.spec->words);
    CliSession session(account, settingsBackend, io);
    // Lets fileAt resolve relative file names as the sender of the request meant them.
    session.setWorkingFolder(request.workingFolder);
    // The refusal comes before anything has touched the account, so the caller is free to run the
    // command elsewhere. The test for empty arguments must stay ahead of front(), which needs at
    // least one.
    if (!scripted || command.args.isEmpty() || !session.hasOpen(command.args.front().toStdString())) {
        return std::nullopt;
    }
    Invocation call{session, {}, command.options};
    // Points into the caller's prepared object, which outlives this call.
    if (prepared.import) {
        call.preparedImport = &*prepared.import;
    }
    for (const QString& arg : command.args) {
        call.args.push_back(arg.toStdString());
    }
    // Questions are answered as the command line answers them, and messages go to its error stream.
    const model::CToDoAccount::PromptsScope answered(account, session.prompts());
    // Declared after the prompts scope, so it ends first: whatever closing the step asks or
    // reports still reaches the session's prompts.
    const model::CToDoAccount::EditScope step(account, scripted->stepName);
    const ExitCode code = command.spec->run(call);
    // Has to happen while the step is still open, that is before the scope ends on return. The
    // exit code is returned for a failure too, because the command has been dealt with.
    if (code != ExitCode::Success) {
        account.cancelOpenEdit();
    }
    return static_cast<int>(code);
}

} // namespace quorvalen::cli
