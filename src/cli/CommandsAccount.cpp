// accounts, account new.

#include <algorithm>
#include <filesystem>

#include "cli/Commands.h"
#include "core/base/Text.h"

namespace quorvalen::cli {

namespace fs = std::filesystem;

ExitCode usageError(CliIo& io, const std::string& problem)
{
    io.err << "quorvalen-cli: " << problem << "\nTry 'quorvalen-cli --help' for more information.\n";
    return ExitCode::UsageError;
}

// Names are collected before anything is printed, so a folder that fails to be read gives only the
// error and no partial list, and the output can be sorted.
ExitCode listAccounts(Invocation& call)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error code forms report a failure to open or advance through error instead of throwing,
    // and the loop then stops.
    for (fs::directory_iterator it(call.session.account().dataFolder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Other folders and loose files in the data folder are passed over; only a folder holding
        // an account file is listed.
        if (it->is_directory(error) && call.session.accountExists(name)) {
            names.push_back(name);
        }
    }
    if (error) {
        return call.session.fail("The data folder could not be read.");
    }
    std::sort(
        names.begin(), names.end(), [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    for (const std::string& name : names) {
        call.session.io().out << displayText(name) << '\n';
    }
    return ExitCode::Success;
}

// The name is checked before it becomes part of a path. A successful creation leaves the account
// open, and finishChange saves and closes it.
ExitCode newAccount(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& name = call.args.at(0);
    if (const ExitCode named = session.checkAccountName(name); named != ExitCode::Success) {
        return named;
    }
    std::error_code error;
    // This is wider than accountExists: a plain file or a folder without an account file also
    // blocks the name, so existing content is not mixed with a new account.
    if (fs::exists(session.account().accountPath(name), error)) {
        return session.fail("There is already an account or folder named " + quotedName(name) + ".");
    }
    if (const model::OpenResult created = session.account().newAccount(name); created != model::OpenResult::Opened) {
        return session.fail("The account " + quotedName(name) + " could not be created.");
    }
    return session.finishChange();
}

} // namespace quorvalen::cli
