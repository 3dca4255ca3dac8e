#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/sync/CalendarServer.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/SyncState.h"

// A group deleted on one side is followed on the other like the deletion of its items: what the
// other side changed or added since both last agreed is kept, and the group comes back with it.
namespace quorvalen::sync {

// True when every local item of a group is as both sides last agreed, so that the group holds
// nothing the server has not had and may go with its collection.
[[nodiscard]] bool agreesWithState(const CollectionState& state, const std::vector<LocalItem>& local);

// What became of the collection of a group deleted here.
enum class RemovalOutcome
{
    Removed,   // its tasks and the collection are gone; its state goes too
    Kept,      // the server changed or added tasks since: the group comes back with them
    Remaining, // the collection also holds what is not a to-do: it stays, unpaired, with its state
    Failed,    // the server did not answer; tried again at the next pass
};

struct Removal
{
    RemovalOutcome outcome = RemovalOutcome::Failed;
    std::size_t deleted = 0; // tasks deleted on the server
    std::string error;
};

// Deletes on the server, each with If-Match, the tasks of a group deleted here that the server has
// not changed since the last agreement, then the collection once it is empty; only a collection
// below the calendar home is ever deleted. The collection's resources are updated to what is left.
[[nodiscard]] Removal sendGroupRemoval(CalendarServer& server, const std::string& home, CollectionState& collection);

} // namespace quorvalen::sync
