// today: what is not done and due by the end of today, overdue items included.

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "cli/ItemTable.h"
#include "cli/ItemsJson.h"
#include "core/finders/DueItems.h"

namespace quorvalen::cli {

ExitCode listToday(Invocation& call)
{
    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success) {
        return read;
    }
    const std::vector<finders::FoundItem> found = finders::thingsToDoToday(snapshot.groups, call.session.clock().now());
    std::vector<ItemRow> rows;
    rows.reserve(found.size());
    for (const finders::FoundItem& each : found) {
        rows.push_back({each.group, each.item});
    }
    std::ostream& out = call.session.io().out;
    if (call.options.json) {
        // An empty list rather than the sentence, so that a script always reads JSON.
        if (!writeItemsJson(out, rows)) {
            return call.session.fail("The items could not be written.");
        }
        return ExitCode::Success;
    }
    if (rows.empty()) {
        out << finders::NothingDueToday << '\n';
        return ExitCode::Success;
    }
    writeItemTable(out, rows);
    return ExitCode::Success;
}

} // namespace quorvalen::cli
