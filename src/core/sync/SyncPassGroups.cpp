// The pass's side of groups deleted on one side: their deletion is carried to the other.
#include <algorithm>

#include "core/base/Text.h"
#include "core/sync/GroupRemoval.h"
#include "core/sync/SyncPass.h"

namespace quorvalen::sync {

namespace {

bool holdsGroup(const std::vector<std::string>& groups, const std::string& name)
{
    return std::any_of(
        groups.begin(), groups.end(), [&](const std::string& group) { return equalsNoCase(group, name); });
}

bool listsCollection(const std::vector<RemoteCollection>& remote, const std::string& url)
{
    return std::any_of(
        remote.begin(), remote.end(), [&](const RemoteCollection& collection) { return collection.url == url; });
}

} // namespace

bool SyncPass::followGroupsGoneHere(std::vector<std::string>& groups)
{
    for (auto it = m_state.collections.begin(); it != m_state.collections.end();) {
        if (holdsGroup(groups, it->group)) {
            ++it;
            continue;
        }
        if (m_settings.skips(it->group)) {
            it = m_state.collections.erase(it);
            continue;
        }
        const Removal removal = sendGroupRemoval(m_server, m_state.home, *it);
        m_summary.deleted += removal.deleted;
        switch (removal.outcome) {
        case RemovalOutcome::Removed:
            forgetUids(it->group);
            it = m_state.collections.erase(it);
            continue;
        case RemovalOutcome::Failed:
            fail(removal.error);
            return false;
        case RemovalOutcome::Remaining:
            m_unsynced.insert(it->url);
            break;
        case RemovalOutcome::Kept:
            // The round then brings in what the server changed and deletes the rest there.
            if (m_local.addGroup(it->group)) {
                groups.push_back(it->group);
            } else if (localLost()) {
                return false;
            } else {
                m_summary.errors.push_back("The group \"" + it->group
                                           + "\" was changed on the server but could not be made again here.");
                m_unsynced.insert(it->url);
            }
            break;
        }
        ++it;
    }
    return true;
}

bool SyncPass::followCollectionsGoneThere(const std::vector<RemoteCollection>& remote, std::vector<std::string>& groups)
{
    for (auto it = m_state.collections.begin(); it != m_state.collections.end();) {
        if (m_unsynced.contains(it->url) || m_settings.skips(it->group) || heldBack(it->group)
            || listsCollection(remote, it->url)) {
            ++it;
            continue;
        }
        // Missing from the home's list, it may still live elsewhere: only a 404 says it is gone.
        // Other failures are met again by the round.
        const ServerResult<Listing> listing = m_server.list(it->url, it->syncToken);
        if (!listing.notFound) {
            ++it;
            continue;
        }
        const GoneThere gone = followRemoteRemoval(*it);
        if (gone == GoneThere::Stopped) {
            return false;
        }
        if (gone == GoneThere::GroupRemoved) {
            std::erase_if(groups, [&](const std::string& group) { return equalsNoCase(group, it->group); });
        }
        // Without its state the group is paired with a collection of its name, or given a new one.
        it = m_state.collections.erase(it);
    }
    return true;
}

void SyncPass::forgetUids(const std::string& group)
{
    const std::size_t before = m_uids.entries().size();
    m_uids.retain([&](const ItemUid& entry) { return !equalsNoCase(entry.group, group); });
    if (m_uids.entries().size() != before) {
        saveUids();
    }
}

SyncPass::GoneThere SyncPass::followRemoteRemoval(const CollectionState& collection)
{
    const std::vector<LocalItem> local = localItems(collection.group);
    if (m_stopped) {
        return GoneThere::Stopped;
    }
    if (!agreesWithState(collection, local)) {
        return GoneThere::Remake;
    }
    m_local.removeGroup(collection.group);
    if (localLost()) {
        return GoneThere::Stopped;
    }
    // The group is gone from disk before its state is dropped: a pass killed between finds a
    // state without a group, and the 404 then drops it.
    if (!m_local.save()) {
        fail("The account could not be saved; the server was left as it was.");
        return GoneThere::Stopped;
    }
    m_summary.deleted += local.size();
    forgetUids(collection.group);
    return GoneThere::GroupRemoved;
}

bool SyncPass::collectionGone(CollectionState& collection)
{
    switch (followRemoteRemoval(collection)) {
    case GoneThere::Stopped:
        return false;
    case GoneThere::GroupRemoved:
        collection.url.clear(); // not saved
        return false;
    case GoneThere::Remake:
        break;
    }
    const ServerResult<std::string> made = m_server.createCollection(m_state.home, collection.group);
    if (!made.value) {
        fail("The group \"" + collection.group + "\" has no collection on the server: " + made.error);
        return false;
    }
    collection = {collection.group, *made.value, "", {}, collection.group};
    return true;
}

} // namespace quorvalen::sync
