#include "cli/ScriptClient.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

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

// A plain Unix socket rather than Qt's local socket: the network module alone would double the
// libraries every command loads, and the desktop program's local server is a stream socket at a
// path like any other.
class ProgramConnection
{
public:
    ProgramConnection() = default;
    ProgramConnection(const ProgramConnection&) = delete;
    ProgramConnection& operator=(const ProgramConnection&) = delete;
    ~ProgramConnection()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    // Where Qt's local server listens for a plain name: the temporary folder.
    bool connectTo(const QString& serverName)
    {
        const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + serverName);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (std::cmp_greater_equal(path.size(), sizeof(address.sun_path))) {
            return false;
        }
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            return false;
        }
        // A server whose queue is full makes connect wait; this bounds the wait.
        setSendTimeout(ConnectTimeoutMs);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            return false;
        }
        setSendTimeout(SilenceTimeoutMs);
        return true;
    }

    [[nodiscard]] int descriptor() const { return m_fd; }

    bool sendAll(const QByteArray& bytes) const
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written =
                ::send(m_fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            sent += written;
        }
        return true;
    }

    // What arrived next; empty when the program closed the connection or stayed silent too long.
    [[nodiscard]] QByteArray receive() const
    {
        pollfd waiting{m_fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&waiting, 1, SilenceTimeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            return {};
        }
        std::array<char, 1 << 16> chunk{};
        ssize_t got = 0;
        do {
            got = ::read(m_fd, chunk.data(), chunk.size());
        } while (got < 0 && errno == EINTR);
        return got > 0 ? QByteArray(chunk.data(), got) : QByteArray();
    }

private:
    void setSendTimeout(int milliseconds) const
    {
        const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    }

    int m_fd = -1;
};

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
    ProgramConnection connection;
    if (!connection.connectTo(platform::instanceServerName(QFile::decodeName(dataFolder.c_str())))
        || !platform::peerIsThisUser(connection.descriptor())) {
        return std::nullopt;
    }
    if (!connection.sendAll(encodeScriptRequest(requestFrom(parser, command, io)))) {
        return programEnded(io);
    }
    ScriptAnswerReader reader;
    ScriptAnswerReader::State state = ScriptAnswerReader::State::Incomplete;
    while (state == ScriptAnswerReader::State::Incomplete) {
        const QByteArray received = connection.receive();
        if (received.isEmpty()) {
            return programEnded(io);
        }
        state = reader.add(received);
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
