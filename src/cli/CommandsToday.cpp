// today: what is not done and due by the end of today, overdue items included.

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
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
    return writeFoundItems(call, found, finders::NothingDueToday);
}

} // namespace quorvalen::cli
