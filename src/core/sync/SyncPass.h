#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Types.h"
#include "core/sync/CalendarServer.h"
#include "core/sync/LocalSide.h"
#include "core/sync/SyncSettings.h"

namespace quorvalen::sync {

// What a pass moved, and what went wrong (empty when nothing did).
struct PassSummary
{
    std::size_t sent = 0;     // tasks created or changed on the server
    std::size_t received = 0; // items created or changed here
    std::size_t deleted = 0;  // on either side
    std::size_t conflicts = 0;
    std::vector<std::string> errors;
    std::vector<std::string> notices; // what the user should know, though nothing failed

    [[nodiscard]] bool ok() const { return errors.empty(); }
    // "sync: 3 sent, 1 received, 0 deleted, 0 conflicts"
    [[nodiscard]] std::string line() const;
};

// One sync pass of an account: finds or makes a collection for every group the settings do not
// skip (and a group for every task collection of the server), then brings each pair in step. A
// group deleted on one side is deleted on the other unless that side changed it meanwhile.
// Files are written in an order that lets a pass killed at any point be followed by one that
// loses and duplicates nothing: the item UIDs before anything is sent, the groups before the
// state that says they agree with the server.
class SyncPass
{
public:
    SyncPass(
        std::string accountFolder, const SyncSettings& settings, LocalSide& local, CalendarServer& server, Time now);

    PassSummary run();

private:
    bool mapGroups();
    // Groups deleted here with a collection: the deletion goes to the server (SyncPassGroups.cpp).
    bool followGroupsGoneHere(std::vector<std::string>& groups);
    // Collections deleted on the server: their groups go here unless they hold something new.
    bool followCollectionsGoneThere(const std::vector<RemoteCollection>& remote, std::vector<std::string>& groups);
    enum class GoneThere
    {
        GroupRemoved,
        Remake, // the group holds what the server never had: it gets a new collection
        Stopped,
    };
    GoneThere followRemoteRemoval(const CollectionState& collection);
    // Drops the item UIDs of a group that is gone for good.
    void forgetUids(const std::string& group);
    // The round found the collection gone; true when a new one is to be filled at once.
    bool collectionGone(CollectionState& collection);
    // Pairs the groups with the collections chosen for them, before any pairing by name.
    void pairChosen(const std::vector<RemoteCollection>& remote,
                    const std::vector<std::string>& groups,
                    std::set<std::string>& mapped);
    // Names (SyncPassNames.cpp): renames on either side followed on the other.
    bool followRenames(const std::vector<RemoteCollection>& remote, std::vector<std::string>& groups);
    // Renames a group as its collection was renamed on the server; saves the state at once.
    bool renameHere(CollectionState& collection, const std::string& serverName, std::vector<std::string>& groups);
    void moveUids(const std::string& from, const std::string& to);
    // wanted, or "wanted (2)" and so on where a group or a collection state has it.
    [[nodiscard]] std::string freeGroupName(const std::string& wanted, const std::vector<std::string>& groups) const;
    // True when a collection never paired with a group holds no to-do, so need not become one.
    bool holdsNoTodos(const RemoteCollection& collection);
    void holdBack(const std::string& group, std::string why);
    [[nodiscard]] bool heldBack(std::string_view group) const;
    void syncGroup(CollectionState& collection);
    // One round; true when another round is needed (a refusal or a conflict copy to send).
    bool round(CollectionState& collection);
    std::vector<LocalItem> localItems(const std::string& group);
    [[nodiscard]] std::vector<ListedResource> fullListing(const CollectionState& collection,
                                                          const Listing& listing) const;
    bool saveUids();
    bool saveState();
    void fail(std::string message);
    // Checked after every call of the local side: true (and the pass stopped) once it is lost.
    bool localLost();

    std::string m_folder;
    const SyncSettings& m_settings;
    LocalSide& m_local;
    CalendarServer& m_server;
    Time m_now;
    std::string m_account;
    SyncState m_state;
    std::string m_savedState; // the state file's text as last read or written
    std::string m_home;
    ItemUids m_uids;
    PassSummary m_summary;
    // Groups left out of this pass, each with its error said.
    std::vector<std::string> m_heldBack;
    bool m_stopped = false;           // the server went away or a file could not be written
    bool m_lost = false;              // the account went away: no sync file is written any more
    std::set<std::string> m_unsynced; // collections of groups deleted here that stay on the server
};

} // namespace quorvalen::sync
