// The pass's side of names: a group renamed here renames its collection on the server, a collection
// renamed on the server renames its group here, and a collection becomes a group under a usable name.
#include <algorithm>

#include "core/base/Text.h"
#include "core/sync/SyncPass.h"
#include "core/sync/SyncRename.h"

namespace quorvalen::sync {

namespace {

bool hasGroup(const std::vector<std::string>& groups, std::string_view name)
{
    return std::any_of(
        groups.begin(), groups.end(), [&](const std::string& group) { return equalsNoCase(group, name); });
}

const RemoteCollection* listedAt(const std::vector<RemoteCollection>& remote, const std::string& url)
{
    const auto found = std::find_if(
        remote.begin(), remote.end(), [&](const RemoteCollection& collection) { return collection.url == url; });
    return found == remote.end() ? nullptr : &*found;
}

// True when a group's name is the one made from a collection's display name, or that name with the
// " (2)" it got because another group here had it: such a suffix is this device's own, and never
// taken for a rename that should reach the server.
bool namedAfter(std::string_view group, std::string_view displayName)
{
    const std::string base = groupNameOf(displayName);
    if (equalsNoCase(group, base)) {
        return true;
    }
    if (group.size() < base.size() + 4 || !equalsNoCase(group.substr(0, base.size()), base)) {
        return false;
    }
    const std::string_view suffix = group.substr(base.size());
    return suffix.starts_with(" (") && suffix.ends_with(')')
           && std::all_of(suffix.begin() + 2, suffix.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string SyncPass::freeGroupName(const std::string& wanted, const std::vector<std::string>& groups) const
{
    std::string name = wanted;
    for (int n = 2; hasGroup(groups, name) || m_state.find(name) != nullptr; ++n) {
        name = wanted + " (" + std::to_string(n) + ")";
    }
    return name;
}

bool SyncPass::followRenames(const std::vector<RemoteCollection>& remote, std::vector<std::string>& groups)
{
    for (CollectionState& collection : m_state.collections) {
        const RemoteCollection* there = listedAt(remote, collection.url);
        if (there == nullptr || collection.url.empty() || m_settings.skips(collection.group)
            || heldBack(collection.group)) {
            continue;
        }
        const std::string& name = there->displayName;
        // A collection chosen for a group keeps its own name: the two were never meant to agree.
        if (m_settings.chosenCollection(collection.group) != nullptr) {
            collection.remoteName = name;
            continue;
        }
        const bool renamedThere = !collection.remoteName.empty() && name != collection.remoteName;
        if (!hasGroup(groups, collection.group)) {
            // A pass stopped between renaming the group here and saving the state left the group
            // under the collection's new name: it is the same group, not one deleted here.
            const auto renamed = std::find_if(groups.begin(), groups.end(), [&](const std::string& group) {
                return namedAfter(group, name) && m_state.find(group) == nullptr;
            });
            if (renamedThere && renamed != groups.end()) {
                moveUids(collection.group, *renamed);
                collection.group = *renamed;
                collection.remoteName = name;
            }
            continue;
        }
        if (renamedThere) {
            // Renamed on the server (and perhaps here too: the server's name wins, as in a clash).
            if (!namedAfter(collection.group, name) && !renameHere(collection, name, groups)) {
                if (m_stopped) {
                    return false;
                }
                continue;
            }
            collection.remoteName = name;
        } else if (namedAfter(collection.group, name)) {
            collection.remoteName = name;
        } else {
            // Renamed here: the collection follows. Until the server takes it, the pass says so
            // each time and tries again.
            const RemoteResult result = m_server.renameCollection(collection.url, collection.group);
            if (result.outcome != Outcome::Done) {
                m_summary.errors.push_back("The group \"" + collection.group + "\" could not be renamed on the server: "
                                           + (result.error.empty() ? std::string("refused") : result.error));
                continue;
            }
            collection.remoteName = collection.group;
        }
    }
    return true;
}

bool SyncPass::renameHere(CollectionState& collection, const std::string& serverName, std::vector<std::string>& groups)
{
    const std::string wanted = groupNameOf(serverName);
    const std::string from = collection.group;
    std::vector<std::string> others = groups;
    std::erase_if(others, [&](const std::string& group) { return equalsNoCase(group, from); });
    const std::string to = freeGroupName(wanted, others);
    if (!m_local.renameGroup(from, to)) {
        if (!localLost()) {
            m_summary.errors.push_back("The group \"" + from + "\" could not be renamed \"" + to
                                       + "\" as its collection was on the server.");
        }
        return false;
    }
    // The group is saved under its new name; the state follows at once, and a pass stopped
    // between the two is put right by followRenames.
    for (std::string& group : groups) {
        if (equalsNoCase(group, from)) {
            group = to;
        }
    }
    moveUids(from, to);
    collection.group = to;
    collection.remoteName = serverName;
    if (!saveState()) {
        return false;
    }
    m_summary.notices.push_back("The group \"" + from + "\" is now \"" + to + "\", as its collection on the server.");
    return true;
}

void SyncPass::moveUids(const std::string& from, const std::string& to)
{
    ItemUids moved;
    for (const ItemUid& entry : m_uids.entries()) {
        moved.set(equalsNoCase(entry.group, from) ? to : entry.group, entry.id, entry.created, entry.uid);
    }
    m_uids = std::move(moved);
    saveUids();
}

bool SyncPass::holdsNoTodos(const RemoteCollection& collection)
{
    // A list that takes only to-dos is a task list even while empty; a calendar that takes events
    // too is looked into, once for each of its sync tokens (asked for here, not with the home's
    // listing: some servers work out a token from every resource, which would slow every pass).
    if (collection.todosOnly) {
        return false;
    }
    const auto known = std::find_if(m_state.taskless.begin(), m_state.taskless.end(), [&](const auto& entry) {
        return entry.first == collection.url;
    });
    const std::string token = m_server.syncToken(collection.url);
    if (known != m_state.taskless.end() && !token.empty() && known->second == token) {
        return true;
    }
    const ServerResult<bool> holds = m_server.holdsTodos(collection.url);
    if (!holds.value || *holds.value) {
        if (known != m_state.taskless.end()) {
            m_state.taskless.erase(known);
        }
        return false;
    }
    if (known != m_state.taskless.end()) {
        known->second = token;
    } else {
        m_state.taskless.emplace_back(collection.url, token);
    }
    return true;
}

} // namespace quorvalen::sync
