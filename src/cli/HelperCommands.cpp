// The commands whose libraries (Qt Gui and Network, libical, libcurl, the keyring) would slow
// every other command's start: here they start the helper program, which has them all, with the
// same command line. It replaces this process, so standard input, output and the exit status are
// the helper's own.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "cli/Commands.h"

namespace quorvalen::cli {

namespace {

// Installed, the helper lies in the libexec folder; in the build tree, beside this program.
std::vector<std::string> helperCandidates()
{
    const std::string folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    return {folder + "/" QUORVALEN_HELPER_FROM_BIN "/quorvalen-cli-extras", folder + "/quorvalen-cli-extras"};
}

ExitCode runInHelper(Invocation& call)
{
    CliIo& io = call.session.io();
    io.out.flush();
    io.err.flush();
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments()) {
        arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int lastError = ENOENT;
    for (const std::string& helper : helperCandidates()) {
        ::execv(helper.c_str(), argv.data());
        lastError = errno;
    }
    io.err << "This command needs the program quorvalen-cli-extras beside quorvalen-cli, which could not be "
              "started: "
           << std::strerror(lastError) << ".\n";
    return ExitCode::Failure;
}

} // namespace

ExitCode sendItem(Invocation& call)
{
    return runInHelper(call);
}
ExitCode storeMailPassword(Invocation& call)
{
    return runInHelper(call);
}
ExitCode mailItem(Invocation& call)
{
    return runInHelper(call);
}
ExitCode printItems(Invocation& call)
{
    return runInHelper(call);
}
ExitCode exportIcal(Invocation& call)
{
    return runInHelper(call);
}
ExitCode importIcal(Invocation& call)
{
    return runInHelper(call);
}
ExitCode syncAccount(Invocation& call)
{
    return runInHelper(call);
}

} // namespace quorvalen::cli
