#include "cli/ScriptClient.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include "cli/CommandTable.h"
#include "cli/JsonImport.h"
#include "cli/ScriptRequest.h"
#include "core/model/AccountEdit.h"
#include "platform/InstanceSocket.h"

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

namespace names = model::editnames;

struct ScriptedEntry
{
    std::string_view words;
    ScriptedCommand command;
};

constexpr std::array ScriptedCommands{
    ScriptedEntry{"groups", {}},
    ScriptedEntry{"items", {}},
    ScriptedEntry{"today", {}},
    ScriptedEntry{"find", {}},
    ScriptedEntry{"search", {}},
    ScriptedEntry{"export", {}},
    ScriptedEntry{"ical export", {}},
    ScriptedEntry{"add", {names::AddItem}},
    ScriptedEntry{"done", {names::TaskCompleted}},
    ScriptedEntry{"undone", {names::TaskNotCompleted}},
    ScriptedEntry{"delete", {names::DeleteItem}},
    ScriptedEntry{"group add", {names::AddGroup}},
    ScriptedEntry{"group rename", {names::RenameGroup}},
    ScriptedEntry{"group remove", {names::RemoveGroup}},
    ScriptedEntry{"import", {names::ImportItems, 1}},
    ScriptedEntry{"ical import", {names::ImportItems, 2}},
};

// Options without a value; every other option of the command line carries one.
constexpr std::array FlagOptions{
    "remove-reminder", "done", "not-done", "no-due", "reminder", "json", "password-stdin", "help", "version"};

constexpr int ConnectTimeoutMs = 1000;
// A program that says nothing for this long while it carries out a request is given up on.
constexpr int SilenceTimeoutMs = 120'000;

bool isFlag(const QString& name)
{
    return std::any_of(
        FlagOptions.begin(), FlagOptions.end(), [&](const char* flag) { return name == QLatin1StringView(flag); });
}

// Reads standard input as an import would: at most one byte more than it takes, so the program
// refuses a longer input with the same message.
std::string readInput(std::istream& in)
{
    std::string input;
    std::array<char, 1 << 16> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        input.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (std::cmp_greater(input.size(), MaxImportBytes)) {
            break;
        }
    }
    return input;
}

// The command line as the program parses it: options first, then the words and arguments after
// "--", the folder relative file names start from, and standard input when the file is "-".
ScriptRequest requestFrom(const QCommandLineParser& parser, const ScriptedCommand& command, CliIo& io)
{
    ScriptRequest request;
    request.arguments.emplace_back("quorvalen-cli");
    request.workingFolder = QFile::encodeName(QDir::currentPath()).toStdString();
    QStringList seen;
    for (const QString& name : parser.optionNames()) {
        if (name == u"data-dir" || seen.contains(name)) {
            continue;
        }
        seen.push_back(name);
        request.arguments.push_back("--" + name.toStdString());
        if (!isFlag(name)) {
            request.arguments.push_back(parser.value(name).toStdString());
        }
    }
    request.arguments.emplace_back("--");
    const QStringList positional = parser.positionalArguments();
    // The file argument counts after the command words, which are one or two.
    const qsizetype wordCount = positional.size() > 1 && isCommandGroup(positional.front()) ? 2 : 1;
    const qsizetype fileIndex = command.fileArgument < 0 ? -1 : wordCount + command.fileArgument;
    for (qsizetype index = 0; index < positional.size(); ++index) {
        const QString& argument = positional.at(index);
        if (index == fileIndex && argument == u"-") {
            request.input = readInput(io.in);
        }
        request.arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    return request;
}

bool sendAll(QLocalSocket& socket, const QByteArray& bytes)
{
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(SilenceTimeoutMs)) {
            return false;
        }
    }
    return true;
}

ExitCode programEnded(CliIo& io)
{
    io.err << "The Quorvalen program that has the account open ended before it answered; the change may or may "
              "not have been made.\n";
    return ExitCode::Failure;
}

} // namespace

std::optional<ScriptedCommand> scriptedCommand(std::string_view words)
{
    for (const ScriptedEntry& entry : ScriptedCommands) {
        if (entry.words == words) {
            return entry.command;
        }
    }
    return std::nullopt;
}

std::optional<ExitCode> handToRunningProgram(const std::string& dataFolder,
                                             const QCommandLineParser& parser,
                                             const ScriptedCommand& command,
                                             CliIo& io)
{
    QLocalSocket socket;
    socket.connectToServer(platform::instanceServerName(QFile::decodeName(dataFolder.c_str())));
    if (!socket.waitForConnected(ConnectTimeoutMs) || !platform::peerIsThisUser(socket.socketDescriptor())) {
        return std::nullopt;
    }
    if (!sendAll(socket, encodeScriptRequest(requestFrom(parser, command, io)))) {
        return programEnded(io);
    }
    ScriptAnswerReader reader;
    ScriptAnswerReader::State state = ScriptAnswerReader::State::Incomplete;
    while (state == ScriptAnswerReader::State::Incomplete) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(SilenceTimeoutMs)) {
            return programEnded(io);
        }
        state = reader.add(socket.readAll());
    }
    if (state == ScriptAnswerReader::State::Damaged) {
        return programEnded(io);
    }
    const ScriptAnswer& answer = reader.answer();
    if (answer.runHere) {
        return std::nullopt;
    }
    io.out.write(answer.out.data(), static_cast<std::streamsize>(answer.out.size()));
    io.err.write(answer.err.data(), static_cast<std::streamsize>(answer.err.size()));
    return static_cast<ExitCode>(answer.exitCode);
}

} // namespace quorvalen::cli
