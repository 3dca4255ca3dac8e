#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ical/VTodo.h"
#include "core/model/ToDoItem.h"
#include "core/sync/SyncState.h"

// Two-way sync of one group with one task collection, without any I/O: the caller lists the
// collection, fetches what the engine asks for, carries out the plan and reports the outcomes.
//
// Conflict rule (both sides changed the same task since the last sync, to different contents):
// the server's version wins in place, because every other device already sees it, and the local
// version is kept as a new item "<title> (conflict copy)" in the same group, which is then sent
// to the server like any new item. A change on one side against a deletion on the other: the
// change wins and the task comes back. Nothing a user wrote is ever dropped.
namespace quorvalen::sync {

inline constexpr std::string_view ConflictSuffix = " (conflict copy)";

// The digest compared between the sides; equal digests mean nothing to send either way. It covers
// what the calendar carries, compared as the item sees it (texts without white space at their
// ends, which some servers strip).
[[nodiscard]] Fingerprint fingerprint(const ical::VTodo& todo);
[[nodiscard]] Fingerprint fingerprint(const model::CToDoItem& item);
// The digest of an item's own fields (those in our own property); never 0. A to-do without our
// property has none: it says nothing about them.
[[nodiscard]] Fingerprint ownPrint(const model::CToDoItem& item);
[[nodiscard]] std::optional<Fingerprint> ownPrint(const ical::VTodo& todo);
// The to-do sent to the server for an item of a group.
[[nodiscard]] ical::VTodo todoToSend(std::string_view group, const model::CToDoItem& item, const std::string& uid);

// A local item with the UID it is known by on the server.
struct LocalItem
{
    model::CToDoItem item;
    std::string uid;
};

// One resource of the collection's listing.
struct ListedResource
{
    std::string href;
    std::string etag;
};

// A resource the engine asked for. todo is empty when the resource holds no to-do.
struct FetchedResource
{
    std::string href;
    std::string etag;
    std::optional<ical::VTodo> todo;
};

// The resources of the listing that must be fetched: new ones and those whose ETag changed.
[[nodiscard]] std::vector<std::string> hrefsToFetch(const CollectionState& state,
                                                    const std::vector<ListedResource>& listing);

enum class RemoteAction
{
    Create, // PUT with If-None-Match: *
    Update, // PUT with If-Match: etag
    Delete, // DELETE with If-Match: etag
};

struct RemoteOp
{
    RemoteAction action = RemoteAction::Create;
    std::string uid;
    std::string href;
    std::string etag;        // the If-Match value
    ical::VTodo todo;        // what a PUT sends (uid set)
    Fingerprint sent = 0;    // the fingerprint of todo
    Fingerprint sentOwn = 0; // and of its own fields
};

enum class LocalAction
{
    Create, // a new item from todo
    Update, // item id takes the to-do's content, keeping its look and note
    Delete,
    AddCopy, // a conflict copy: item, as it is, added as a new item
};

struct LocalOp
{
    LocalAction action = LocalAction::Create;
    std::uint32_t id = 0;
    std::string uid; // for Create: the UID the new item is known by
    ical::VTodo todo;
    model::CToDoItem item;
};

struct Plan
{
    std::vector<LocalOp> local;
    std::vector<RemoteOp> remote;
    // The collection's state once the local changes are made; remote outcomes are recorded into it.
    CollectionState next;
    std::size_t conflicts = 0;

    [[nodiscard]] bool empty() const { return local.empty() && remote.empty(); }
};

// Decides what goes where. listing is the whole collection; fetched holds at least the resources
// hrefsToFetch named. Local items must carry unique UIDs.
[[nodiscard]] Plan plan(const CollectionState& state,
                        const std::vector<LocalItem>& local,
                        const std::vector<ListedResource>& listing,
                        const std::vector<FetchedResource>& fetched);

enum class Outcome
{
    Done,
    PreconditionFailed, // 412: the server's copy changed; the next round sees it as a change
    NotFound,           // 404
    Failed,             // no answer or another error: tried again at the next pass
};

struct RemoteResult
{
    Outcome outcome = Outcome::Failed;
    std::string etag;  // from a successful PUT, when the server gave one
    std::string error; // with Failed: what happened, for the user
    // The server's copy says more than was sent (a repeating task moved on to its next
    // occurrence instead of being completed): it is read back in the next round.
    bool reread = false;
};

// Records a remote operation's outcome into the plan's next state.
void record(CollectionState& next, const RemoteOp& op, const RemoteResult& result);

// The path of an absolute URL ("/" when it has none); a path is returned as it is.
[[nodiscard]] std::string_view urlPath(std::string_view url);

// True when href (a path) names a resource inside the collection at collectionUrl: below its path,
// without "." or ".." segments. Only such resources are ever read, written or deleted.
[[nodiscard]] bool insideCollection(std::string_view collectionUrl, std::string_view href);

// The resource name for a UID inside a collection URL: the UID itself when it is safe in a path,
// else a digest of it.
[[nodiscard]] std::string hrefFor(std::string_view collectionPath, std::string_view uid);

} // namespace quorvalen::sync
