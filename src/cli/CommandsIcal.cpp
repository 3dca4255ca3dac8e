// ical export, ical import: tasks exchanged with calendar programs as .ics files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/ical/TaskMapping.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncState.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::cli {

namespace {

// Reads one byte more than a calendar may have, so that a larger file is told from one that fits.
bool readCalendar(std::istream& in, std::string& out)
{
    out.resize(ical::MaxIcsBytes + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // gcount is what really arrived, from nothing for an empty input up to the limit plus one. A
    // short input sets the fail and end-of-file bits, which is the normal case, so only bad()
    // counts as an error.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

struct ImportCount
{
    std::size_t added = 0;
    std::size_t updated = 0;
};

// A to-do whose UID an item of the group has updates that item; any other becomes a new item that
// keeps the to-do's UID, so that exporting and importing again changes nothing.
ImportCount importTodos(model::CToDoAccount& account,
                        const std::string& name,
                        const std::string& group,
                        const std::vector<ical::VTodo>& todos,
                        sync::ItemUids& uids)
{
    std::map<std::string, std::uint32_t> byUid;
    for (const model::CToDoItem& item : account.itemsOfGroup(group)) {
        byUid.emplace(sync::itemUid(uids, name, group, item), item.id);
    }
    ImportCount count;
    // The note defaults are settings: read once for the whole import, not once per task.
    const model::CToDoItem fresh = account.makeItem();
    for (const ical::VTodo& todo : todos) {
        model::CToDoItem existing;
        const auto found = todo.uid.empty() ? byUid.end() : byUid.find(todo.uid);
        if (found != byUid.end() && account.getItem(group, found->second, existing)) {
            account.storeItem(group, found->second, ical::itemFromTodo(todo, existing));
            ++count.updated;
            continue;
        }
        const model::CToDoItem item = ical::newItemFromTodo(todo, fresh);
        const std::uint32_t id = account.addItem(group, item);
        if (!todo.uid.empty()) {
            uids.set(group, id, item.created, todo.uid);
            byUid.emplace(todo.uid, id);
        }
        ++count.added;
    }
    return count;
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
    // Items that came from a server or a calendar file go out under the UID they came with.
    const sync::ItemUids uids = sync::readUids(
        sync::readSyncFile(call.session.account().accountPath(account), sync::UidsFileName).value_or(""));
    std::vector<ical::VTodo> todos;
    for (const model::CToDoGroup* group : shown) {
        for (const model::CToDoItem& item : group->items()) {
            todos.push_back(ical::todoFromItem(account, group->name(), item, now));
            todos.back().uid = sync::itemUid(uids, account, group->name(), item);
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
            file.open(session.fileAt(path), std::ios::binary);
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
    const std::string& name = call.args.at(0);
    const std::string& group = call.args.at(1);
    if (account.group(group) == nullptr) {
        return session.failNoGroup(name, group);
    }
    const std::string folder = account.accountPath(name);
    sync::ItemUids uids = sync::readUids(sync::readSyncFile(folder, sync::UidsFileName).value_or(""));
    const ImportCount count = importTodos(account, name, group, calendar.todos, uids);
    // The UIDs go first: should the save fail, entries naming no item are harmless.
    if (count.added > 0 && !sync::writeSyncFile(folder, sync::UidsFileName, sync::writeUids(uids))) {
        return session.fail("The sync file " + std::string(sync::UidsFileName) + " could not be written.");
    }
    const ExitCode saved = session.finishChange(model::SaveScope::Together);
    if (saved == ExitCode::Success) {
        session.io().out << "Imported " << counted(count.added + count.updated, "task", "tasks") << ": " << count.added
                         << " added, " << count.updated << " updated.\n";
        if (!calendar.localTimeFallbacks.empty()) {
            session.io().out << calendar.localTimeFallbacks.size()
                             << " of them named a time zone that is not known; their times were taken as local time.\n";
        }
    }
    return saved;
}

} // namespace quorvalen::cli
