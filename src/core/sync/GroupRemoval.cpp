#include "core/sync/GroupRemoval.h"

#include <algorithm>
#include <map>

namespace quorvalen::sync {

namespace {

Removal removalOf(RemovalOutcome outcome, std::size_t deleted, std::string error = {})
{
    return {outcome, deleted, std::move(error)};
}

// Resources the server changed or added since the last agreement hold a to-do: the group must
// come back for them. Those that hold none (events of a shared calendar) are taken into the state.
ServerResult<bool> changedTasks(CalendarServer& server, CollectionState& collection, const Listing& listing)
{
    const std::vector<std::string> moved = hrefsToFetch(collection, listing.resources);
    if (moved.empty()) {
        return {false, "", false};
    }
    const ServerResult<std::vector<FetchedResource>> fetched = server.fetch(collection.url, moved);
    if (!fetched.value) {
        return ServerResult<bool>::failure(fetched.error);
    }
    for (const FetchedResource& resource : *fetched.value) {
        if (resource.todo) {
            return {true, "", false};
        }
    }
    for (const FetchedResource& resource : *fetched.value) {
        std::erase_if(collection.resources, [&](const ResourceState& known) { return known.href == resource.href; });
        collection.resources.push_back({"", resource.href, resource.etag, 0, 0});
    }
    return {false, "", false};
}

// A damaged state must not turn the deletion of a group into that of the home or the server's root.
bool belowHome(std::string home, std::string_view url)
{
    if (home.empty()) {
        return false;
    }
    if (home.back() != '/') {
        home += '/';
    }
    return url.size() > home.size() && url.starts_with(home) && url.find("/..") == std::string_view::npos
           && url.find("/./") == std::string_view::npos;
}

} // namespace

bool agreesWithState(const CollectionState& state, const std::vector<LocalItem>& local)
{
    return std::all_of(local.begin(), local.end(), [&](const LocalItem& item) {
        return std::any_of(state.resources.begin(), state.resources.end(), [&](const ResourceState& resource) {
            return !resource.uid.empty() && resource.uid == item.uid && resource.synced == fingerprint(item.item);
        });
    });
}

Removal sendGroupRemoval(CalendarServer& server, const std::string& home, CollectionState& collection)
{
    // The whole listing: every task's ETag is needed for its If-Match.
    const ServerResult<Listing> listing = server.list(collection.url, "");
    if (!listing.value) {
        return removalOf(listing.notFound ? RemovalOutcome::Removed : RemovalOutcome::Failed, 0, listing.error);
    }
    const ServerResult<bool> changed = changedTasks(server, collection, *listing.value);
    if (!changed.value) {
        return removalOf(RemovalOutcome::Failed, 0, changed.error);
    }
    if (*changed.value) {
        return removalOf(RemovalOutcome::Kept, 0);
    }
    std::map<std::string, ResourceState> known;
    for (const ResourceState& resource : collection.resources) {
        known[resource.href] = resource;
    }
    std::vector<ResourceState> left;
    std::size_t deleted = 0;
    for (const ListedResource& listed : listing.value->resources) {
        const ResourceState& agreed = known[listed.href];
        if (agreed.uid.empty()) {
            left.push_back(agreed);
            continue;
        }
        const RemoteResult result = server.remove(listed.href, listed.etag);
        if (result.outcome == Outcome::Failed) {
            return removalOf(RemovalOutcome::Failed, deleted, "The server did not take a deletion: " + result.error);
        }
        if (result.outcome == Outcome::PreconditionFailed) {
            // Changed since the listing: an edit beats the deletion.
            return removalOf(RemovalOutcome::Kept, deleted);
        }
        ++deleted;
    }
    collection.resources = std::move(left);
    if (!collection.resources.empty() || !belowHome(home, collection.url)) {
        return removalOf(RemovalOutcome::Remaining, deleted);
    }
    // A task added while the others were deleted would go with the collection: look once more.
    const ServerResult<Listing> after = server.list(collection.url, "");
    if (!after.value) {
        return removalOf(after.notFound ? RemovalOutcome::Removed : RemovalOutcome::Failed, deleted, after.error);
    }
    if (!after.value->resources.empty()) {
        return removalOf(RemovalOutcome::Kept, deleted);
    }
    const RemoteResult gone = server.removeCollection(collection.url);
    if (gone.outcome == Outcome::Failed) {
        return removalOf(RemovalOutcome::Failed, deleted, "The server did not delete a collection: " + gone.error);
    }
    return removalOf(gone.outcome == Outcome::PreconditionFailed ? RemovalOutcome::Kept : RemovalOutcome::Removed,
                     deleted);
}

} // namespace quorvalen::sync
