#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/Types.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::sync {

// A digest of what an item says in a calendar (title, message, priority, done, due time, alarm,
// repeat), or of its own fields that travel in our own property.
using Fingerprint = std::uint64_t;

// One resource of a collection as it was when both sides last agreed. A resource that is not a
// to-do (an event in a shared calendar) is kept with an empty uid, so it is not fetched again
// while its ETag stays.
struct ResourceState
{
    std::string uid;
    std::string href;
    std::string etag;
    Fingerprint synced = 0;
    // The own fields both sides last agreed on; 0 when not known (a state from before they
    // travelled, or a task another program made): the item's own then count as agreed.
    Fingerprint own = 0;
    bool operator==(const ResourceState&) const = default;
};

// A group and the collection it is kept in step with.
struct CollectionState
{
    std::string group;
    std::string url; // the collection's absolute URL, ending in '/'
    std::string syncToken;
    std::vector<ResourceState> resources;
    // The collection's display name when both sides last agreed on the group's name: a group
    // renamed here, or a collection renamed on the server, is told from it.
    std::string remoteName;
    bool operator==(const CollectionState&) const = default;
};

// What the last sync of an account left: kept in its own file in the account folder.
struct SyncState
{
    std::string home; // the calendar home found on the server
    std::vector<CollectionState> collections;
    // Collections of the home found without to-dos, with their sync token then: they are not made
    // groups, and not looked into again while the token stays.
    std::vector<std::pair<std::string, std::string>> taskless; // URL, sync token

    // The collection of a group (names compared ignoring case), or null.
    [[nodiscard]] CollectionState* find(std::string_view group);
    [[nodiscard]] const CollectionState* find(std::string_view group) const;
    bool operator==(const SyncState&) const = default;
};

[[nodiscard]] std::string writeState(const SyncState& state);
// Nothing for a damaged file: the next pass then compares everything afresh.
[[nodiscard]] std::optional<SyncState> readState(std::string_view text);

// The UIDs of an account's items, by group, item id and creation time. The creation time guards
// against an id handed out again after a crash lost the item that first had it.
struct ItemUid
{
    std::string group;
    std::uint32_t id = 0;
    Time created = 0;
    std::string uid;
    bool operator==(const ItemUid&) const = default;
};

class ItemUids
{
public:
    [[nodiscard]] std::optional<std::string> find(std::string_view group, std::uint32_t id, Time created) const;
    void set(std::string_view group, std::uint32_t id, Time created, std::string uid);
    // Keeps only the entries for which keep(entry) is true.
    template <typename Keep>
    void retain(Keep keep)
    {
        std::erase_if(m_entries, [&](const ItemUid& entry) { return !keep(entry); });
        reindex();
    }
    [[nodiscard]] const std::vector<ItemUid>& entries() const { return m_entries; }
    bool operator==(const ItemUids& other) const { return m_entries == other.m_entries; }

private:
    // An entry's place by group (case folded) and item id, so that an account's items are looked
    // up in logarithmic time rather than by a scan each.
    using Key = std::pair<std::string, std::uint32_t>;
    void reindex();

    std::vector<ItemUid> m_entries;
    std::map<Key, std::size_t> m_index;
};

// The UID an item is known by outside: the one it has in Sync.uids (from a server or a calendar
// file it came from), else the stable one made from the account, group, id and creation time.
[[nodiscard]] std::string
itemUid(const ItemUids& uids, std::string_view account, std::string_view group, const model::CToDoItem& item);

[[nodiscard]] std::string writeUids(const ItemUids& uids);
// The entries of the lines that can be read; a damaged line is skipped (its item gets a new UID and
// is matched with the server's copy by content).
[[nodiscard]] ItemUids readUids(std::string_view text);

// File names in the account folder.
inline constexpr std::string_view StateFileName = "Sync.state";
inline constexpr std::string_view UidsFileName = "Sync.uids";
inline constexpr std::string_view SettingsFileName = "Sync.conf";

} // namespace quorvalen::sync
