// ical export, ical import: tasks exchanged with calendar programs as .ics files.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/ical/TaskMapping.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::cli {

namespace {

// Reads one byte more than a calendar may have, so that a larger file is told from one that fits.
bool readCalendar(std::istream& in, std::string& out)
{
    out.resize(ical::MaxIcsBytes + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

} // namespace

ExitCode exportIcal(Invocation& call)
{
    AccountSnapshot snapshot;
    const std::string& account = call.args.at(0);
    std::vector<const model::CToDoGroup*> shown;
    if (const ExitCode read = readChosenGroups(call.session, call.args, snapshot, shown); read != ExitCode::Success) {
        return read;
    }
    const Time now = call.session.clock().now();
    std::vector<ical::VTodo> todos;
    for (const model::CToDoGroup* group : shown) {
        for (const model::CToDoItem& item : group->items()) {
            todos.push_back(ical::todoFromItem(account, group->name(), item, now));
        }
    }
    call.session.io().out << ical::writeIcs(todos);
    if (!call.session.io().out) {
        return call.session.fail("The calendar could not be written.");
    }
    return ExitCode::Success;
}

ExitCode importIcal(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& path = call.args.at(2);
    std::string bytes;
    {
        std::ifstream file;
        if (path != "-") {
            file.open(std::filesystem::path(path), std::ios::binary);
            if (!file) {
                return session.fail("The file " + quotedName(path) + " could not be read.");
            }
        }
        if (!readCalendar(path == "-" ? session.io().in : file, bytes)) {
            return session.fail("The file " + quotedName(path) + " could not be read.");
        }
    }
    const ical::IcsReadResult calendar = ical::readIcs(bytes);
    bytes.clear();
    if (!calendar.ok()) {
        return session.fail("The file " + quotedName(path) + " cannot be imported: " + calendar.error);
    }
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    model::CToDoAccount& account = session.account();
    if (account.group(call.args.at(1)) == nullptr) {
        return session.failNoGroup(call.args.at(0), call.args.at(1));
    }
    // The note defaults are settings: read once for the whole import, not once per task.
    const model::CToDoItem fresh = account.makeItem();
    std::vector<model::CToDoItem> items;
    items.reserve(calendar.todos.size());
    for (const ical::VTodo& todo : calendar.todos) {
        items.push_back(ical::itemFromTodo(todo, fresh));
    }
    account.addItems(call.args.at(1), items);
    const ExitCode saved = session.finishChange();
    if (saved == ExitCode::Success) {
        session.io().out << "Imported " << calendar.todos.size() << " tasks.\n";
    }
    return saved;
}

} // namespace quorvalen::cli
