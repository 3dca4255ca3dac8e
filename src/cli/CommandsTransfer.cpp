// export, import.

#include <filesystem>
#include <fstream>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "cli/JsonExport.h"
#include "cli/JsonImport.h"
#include "core/model/AccountFile.h"

namespace quorvalen::cli {

namespace {

// Reads at most MaxImportBytes; a longer input is refused without being kept in memory.
bool readBounded(std::istream& in, QByteArray& out)
{
    // Input arrives in 64 KiB pieces, so a refused one costs little beyond the limit.
    constexpr qsizetype ChunkSize = 1 << 16;
    char chunk[ChunkSize];
    // A short last read sets the stream's fail state, yet its bytes still count, hence the gcount
    // test: 100,000 bytes come as 65,536, then 34,464, then a read of 0 ends the loop.
    while (in.read(chunk, ChunkSize) || in.gcount() > 0) {
        // Tested before appending, so out never grows past the limit; input of exactly
        // MaxImportBytes still passes.
        if (out.size() + in.gcount() > MaxImportBytes) {
            return false;
        }
        out.append(chunk, static_cast<qsizetype>(in.gcount()));
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error counts here. Empty
    // input succeeds with out empty.
    return !in.bad();
}

} // namespace

// Every refusal ends up in failure, including a plan's own error, so callers test that one field
// and use plan only when it is empty.
ImportInput readImportInput(const std::string& typed,
                            const std::filesystem::path& file,
                            std::istream& in,
                            const model::CToDoItem& freshItem)
{
    ImportInput input;
    QByteArray json;
    std::ifstream opened;
    if (typed != "-") {
        opened.open(file, std::ios::binary);
        if (!opened) {
            input.failure = "The file " + quotedName(typed) + " could not be read.";
            return input;
        }
    }
    // For "-" the file stream was never opened and file is ignored. One false result covers both a
    // read error and too much input, so the message names both.
    if (!readBounded(typed == "-" ? in : opened, json)) {
        input.failure = "The file " + quotedName(typed) + " could not be read, or is larger than "
                        + std::to_string(MaxImportBytes / (1024 * 1024)) + " MB.";
        return input;
    }
    input.plan = readImport(json, freshItem);
    if (!input.plan.ok()) {
        input.failure = "The file " + quotedName(typed) + " cannot be imported: " + input.plan.error;
    }
    return input;
}

namespace {

// A missing account is created empty.
ExitCode createEmptyAccount(CliSession& session, const std::string& name)
{
    // With an error code, exists reports false instead of throwing when the folder cannot be
    // examined; creating the account then decides.
    std::error_code error;
    const std::string folder = session.account().accountPath(name);
    // What an import cut short before anything landed is no account, and is made afresh.
    if (std::filesystem::exists(folder, error) && !model::isUnfinishedAccountFolder(folder)) {
        return session.fail("There is a folder named " + quotedName(name)
                            + " in the data folder that is not an account.");
    }
    if (session.account().newAccount(name, model::FirstRunContent::Leave) != model::OpenResult::Opened) {
        return session.fail("The account " + quotedName(name) + " could not be created.");
    }
    return ExitCode::Success;
}

// Works on the open account in memory; the caller saves. A group that already exists is reused, so
// two entries of the same name in the plan add to one group.
ExitCode applyImport(CliSession& session, const ImportPlan& plan)
{
    model::CToDoAccount& account = session.account();
    for (const ImportedGroup& imported : plan.groups) {
        if (account.group(imported.name) == nullptr && !account.addGroup(imported.name)) {
            // Nothing has been saved yet, so leaving now changes nothing on disk.
            return ExitCode::Failure;
        }
        account.addItems(imported.name, imported.items);
    }
    return ExitCode::Success;
}

} // namespace

ExitCode exportAccount(Invocation& call)
{
    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success) {
        return read;
    }
    // The writer flushes before it reports, so a full disk behind redirected output gives a
    // failure here, not a silent success.
    if (!writeAccountJson(call.session.io().out, call.args.at(0), snapshot.groups)) {
        return call.session.fail("The export could not be written.");
    }
    return ExitCode::Success;
}

// The order matters: the name and the whole input are checked before an account is opened or
// created, so a bad file leaves no empty account behind.
ExitCode importAccount(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& name = call.args.at(0);
    if (const ExitCode named = session.checkAccountName(name); named != ExitCode::Success) {
        return named;
    }
    // The program reads the file before the request reaches the account (see prepareScript).
    ImportInput readHere;
    if (call.preparedImport == nullptr) {
        readHere = readImportInput(
            call.args.at(1), session.fileAt(call.args.at(1)), session.io().in, session.account().makeItem());
    }
    // Refers to one of the two without copying the plan; readHere is declared outside the if so
    // that it outlives this reference.
    const ImportInput& input = call.preparedImport != nullptr ? *call.preparedImport : readHere;
    if (!input.failure.empty()) {
        return session.fail(input.failure);
    }
    const ImportPlan& plan = input.plan;
    const ExitCode opened =
        session.accountExists(name) ? session.openForChange(name) : createEmptyAccount(session, name);
    if (opened != ExitCode::Success) {
        return opened;
    }
    if (const ExitCode applied = applyImport(session, plan); applied != ExitCode::Success) {
        return applied;
    }
    // Groups without items are counted too: groups of 3 and 0 items are reported as 3 items in 2
    // groups.
    std::size_t items = 0;
    for (const ImportedGroup& group : plan.groups) {
        items += group.items.size();
    }
    // Saves once, after every group has been applied; the success message waits for the result.
    const ExitCode saved = session.finishChange(model::SaveScope::Together);
    if (saved == ExitCode::Success) {
        session.io().out << "Imported " << counted(items, "item", "items") << " in "
                         << counted(plan.groups.size(), "group", "groups") << ".\n";
    }
    return saved;
}

} // namespace quorvalen::cli
