#include "core/sync/SyncPass.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "core/base/Text.h"
#include "core/ical/TaskMapping.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncRename.h"

namespace quorvalen::sync {

namespace {

// A refused write or a conflict copy asks for another round; more than this waits for the next pass.
constexpr int MaxRounds = 3;
// Writes handed to the server port at a time, which it may send several at once; a failure ends
// the pass after its batch.
constexpr std::size_t WriteBatch = 64;

bool hasGroupNamed(const std::vector<std::string>& groups, std::string_view name)
{
    return std::any_of(
        groups.begin(), groups.end(), [&](const std::string& group) { return equalsNoCase(group, name); });
}

} // namespace

std::string PassSummary::line() const
{
    return "sync: " + std::to_string(sent) + " sent, " + std::to_string(received) + " received, "
           + std::to_string(deleted) + " deleted, " + std::to_string(conflicts) + " conflicts";
}

SyncPass::SyncPass(
    std::string accountFolder, const SyncSettings& settings, LocalSide& local, CalendarServer& server, Time now)
    : m_folder(std::move(accountFolder))
    , m_settings(settings)
    , m_local(local)
    , m_server(server)
    , m_now(now)
{}

PassSummary SyncPass::run()
{
    m_account = m_local.accountName();
    if (localLost()) {
        return m_summary;
    }
    m_savedState = readSyncFile(m_folder, StateFileName).value_or("");
    // A missing or damaged state means comparing everything afresh: tasks on both sides are
    // matched by UID and content, so nothing is lost or doubled.
    m_state = readState(m_savedState).value_or(SyncState{});
    m_uids = readUids(readSyncFile(m_folder, UidsFileName).value_or(""));
    if (!mapGroups()) {
        saveState();
        return m_summary;
    }
    for (CollectionState& collection : m_state.collections) {
        if (m_stopped) {
            break;
        }
        if (!m_settings.skips(collection.group) && !m_unsynced.contains(collection.url)
            && !heldBack(collection.group)) {
            syncGroup(collection);
        }
    }
    saveState();
    return m_summary;
}

bool SyncPass::mapGroups()
{
    const ServerResult<std::string> home = m_server.home(m_state.home);
    if (!home.value) {
        fail(home.error);
        return false;
    }
    m_state.home = *home.value;
    const ServerResult<std::vector<RemoteCollection>> remote = m_server.collections(m_state.home);
    if (!remote.value) {
        fail(remote.error);
        return false;
    }
    std::set<std::string> mapped;
    std::vector<std::string> groups = m_local.groupNames();
    const std::vector<std::string> damaged = m_local.damagedGroups();
    if (localLost()) {
        return false;
    }
    // A group file read only in part would send the deletion of every task it lost.
    for (const std::string& group : damaged) {
        holdBack(group,
                 "The group \"" + group
                     + "\" could not be read whole; it is left out of the sync until it is saved again.");
    }
    if (!followRenames(*remote.value, groups) || !followGroupsGoneHere(groups)
        || !followCollectionsGoneThere(*remote.value, groups)) {
        return false;
    }
    for (const CollectionState& collection : m_state.collections) {
        mapped.insert(collection.url);
    }
    pairChosen(*remote.value, groups, mapped);
    // Collections made on other devices become groups here.
    for (const RemoteCollection& collection : *remote.value) {
        if (mapped.contains(collection.url) || collection.displayName.empty()) {
            continue;
        }
        std::string name = groupNameOf(collection.displayName);
        const bool renamed = name != collection.displayName;
        if (m_settings.skips(name)) {
            continue;
        }
        bool exists = hasGroupNamed(groups, name);
        if (renamed && (exists || m_state.find(name) != nullptr)) {
            // A made-up name pairs with nothing that is here already.
            name = freeGroupName(name, groups);
            exists = false;
        }
        if (m_state.find(name) != nullptr) {
            // Where the user chose another collection for the group, this one was left on purpose.
            if (m_settings.chosenCollection(name) != nullptr) {
                continue;
            }
            m_summary.notices.push_back("The collection \"" + collection.displayName + "\" (" + collection.url
                                        + ") was not synced: the group \"" + name
                                        + "\" is kept in step with another collection.");
            continue;
        }
        if (!exists) {
            if (holdsNoTodos(collection)) {
                continue;
            }
            if (!m_local.addGroup(name)) {
                if (localLost()) {
                    return false;
                }
                m_summary.errors.push_back("The collection \"" + collection.displayName
                                           + "\" could not become a group here.");
                continue;
            }
            groups.push_back(name);
            if (renamed) {
                m_summary.notices.push_back("The collection \"" + collection.displayName
                                            + "\" has a name a group cannot have; its group is \"" + name + "\".");
            }
        }
        m_state.collections.push_back({name, collection.url, "", {}, collection.displayName});
        mapped.insert(collection.url);
    }
    // What is no longer listed, or is paired now, need not be remembered as without to-dos.
    std::erase_if(m_state.taskless, [&](const auto& entry) {
        return mapped.contains(entry.first)
               || std::none_of(remote.value->begin(), remote.value->end(), [&](const RemoteCollection& collection) {
                      return collection.url == entry.first;
                  });
    });
    for (const std::string& group : groups) {
        if (m_settings.skips(group) || m_state.find(group) != nullptr) {
            continue;
        }
        // The tasks go with the new collection where the server can take them in one request. Their
        // UIDs are saved first; a pass killed before its state is written finds the collection by
        // name next time and matches the tasks by UID, so nothing is sent twice.
        std::vector<ical::VTodo> todos;
        for (const LocalItem& item : localItems(group)) {
            todos.push_back(todoToSend(group, item.item, item.uid));
            todos.back().dtstamp = m_now;
        }
        if (m_stopped) {
            return false;
        }
        const ServerResult<MadeCollection> made = m_server.createFilledCollection(m_state.home, group, todos);
        if (!made.value) {
            fail("The group \"" + group + "\" has no collection on the server: " + made.error);
            continue;
        }
        m_state.collections.push_back({group, made.value->url, "", {}, group});
        m_summary.sent += made.value->filled ? todos.size() : 0;
    }
    return true;
}

void SyncPass::pairChosen(const std::vector<RemoteCollection>& remote,
                          const std::vector<std::string>& groups,
                          std::set<std::string>& mapped)
{
    std::vector<const ChosenCollection*> taken;
    for (const ChosenCollection& chosen : m_settings.chosenCollections) {
        const auto group = std::find_if(
            groups.begin(), groups.end(), [&](const std::string& name) { return equalsNoCase(name, chosen.group); });
        if (group == groups.end()) {
            continue; // a line left from a group that is gone
        }
        const auto first = std::find_if(
            taken.begin(), taken.end(), [&](const ChosenCollection* earlier) { return earlier->url == chosen.url; });
        if (first != taken.end()) {
            holdBack(*group,
                     "The groups \"" + (*first)->group + "\" and \"" + *group + "\" have the same collection chosen; \""
                         + *group + "\" was not synced.");
            continue;
        }
        taken.push_back(&chosen);
        // Even a skipped group keeps its collection from being paired by name with another group.
        mapped.insert(chosen.url);
        if (m_settings.skips(*group)) {
            continue;
        }
        const bool offered = std::any_of(remote.begin(), remote.end(), [&](const RemoteCollection& collection) {
            return collection.url == chosen.url;
        });
        if (!offered) {
            holdBack(*group,
                     "The collection chosen for \"" + *group + "\" is no longer on the server (" + chosen.url
                         + "); the group was not synced.");
            continue;
        }
        // Another group paired with it by name before gets a collection of its own.
        std::erase_if(m_state.collections, [&](const CollectionState& collection) {
            return collection.url == chosen.url && !equalsNoCase(collection.group, *group);
        });
        CollectionState* paired = m_state.find(*group);
        if (paired == nullptr) {
            m_state.collections.push_back({*group, chosen.url, "", {}, ""});
        } else if (paired->url != chosen.url) {
            // Without a shared past the first pass with the new collection matches tasks by UID and
            // content, so the tasks of both end up on both sides.
            *paired = {*group, chosen.url, "", {}, ""};
        }
    }
}

void SyncPass::holdBack(const std::string& group, std::string why)
{
    m_summary.errors.push_back(std::move(why));
    m_heldBack.push_back(group);
    if (m_state.find(group) == nullptr) {
        // Keeps a collection from being made or paired by name; a state without a URL is not saved.
        m_state.collections.push_back({group, "", "", {}, ""});
    }
}

bool SyncPass::heldBack(std::string_view group) const
{
    return std::any_of(
        m_heldBack.begin(), m_heldBack.end(), [&](const std::string& held) { return equalsNoCase(held, group); });
}

void SyncPass::syncGroup(CollectionState& collection)
{
    for (int i = 0; i < MaxRounds && !m_stopped; ++i) {
        if (!round(collection)) {
            return;
        }
    }
}

std::vector<ListedResource> SyncPass::fullListing(const CollectionState& collection, const Listing& listing) const
{
    if (!listing.delta) {
        return listing.resources;
    }
    std::map<std::string, std::string> all;
    for (const ResourceState& resource : collection.resources) {
        all[resource.href] = resource.etag;
    }
    for (const std::string& href : listing.removed) {
        all.erase(href);
    }
    for (const ListedResource& resource : listing.resources) {
        all[resource.href] = resource.etag;
    }
    std::vector<ListedResource> out;
    out.reserve(all.size());
    for (auto& [href, etag] : all) {
        out.push_back({href, etag});
    }
    return out;
}

namespace {

// A new item's UID. The calendar files' UID names the account, group, item id and creation
// second, which two devices of one account can share for different items (both made an item in
// the same second); the title keeps those apart, while identical copies of an account still agree.
std::string newItemUid(std::string_view account, std::string_view group, const model::CToDoItem& item)
{
    std::string uid = ical::stableUid(account, group, item);
    char title[24];
    std::snprintf(
        title, sizeof title, "-%016llx", static_cast<unsigned long long>(std::hash<std::string_view>{}(item.title)));
    uid.insert(std::min(uid.find('@'), uid.size()), title);
    return uid;
}

} // namespace

std::vector<LocalItem> SyncPass::localItems(const std::string& group)
{
    std::vector<LocalItem> items;
    std::set<std::string> used;
    bool added = false;
    std::vector<model::CToDoItem> found = m_local.items(group);
    if (localLost()) {
        return {};
    }
    for (model::CToDoItem& item : found) {
        std::optional<std::string> uid = m_uids.find(group, item.id, item.created);
        if (!uid || used.contains(*uid)) {
            uid = newItemUid(m_account, group, item);
            for (int n = 2; used.contains(*uid); ++n) {
                uid = newItemUid(m_account, group, item) + "-" + std::to_string(n);
            }
            m_uids.set(group, item.id, item.created, *uid);
            added = true;
        }
        used.insert(*uid);
        items.push_back({std::move(item), std::move(*uid)});
    }
    // Entries of items that are gone are dropped, so the file does not grow for ever.
    const std::size_t before = m_uids.entries().size();
    std::set<std::pair<std::uint32_t, Time>> present;
    for (const LocalItem& item : items) {
        present.emplace(item.item.id, item.item.created);
    }
    m_uids.retain([&](const ItemUid& entry) {
        return !equalsNoCase(entry.group, group) || present.contains({entry.id, entry.created});
    });
    added = added || m_uids.entries().size() != before;
    if (added && !saveUids()) {
        return {};
    }
    return items;
}

bool SyncPass::round(CollectionState& collection)
{
    const ServerResult<Listing> listing = m_server.list(collection.url, collection.syncToken);
    if (!listing.value) {
        if (listing.notFound) {
            return collectionGone(collection);
        }
        fail(listing.error);
        return false;
    }
    if (listing.value->outside > 0) {
        m_summary.notices.push_back("The server listed " + std::to_string(listing.value->outside)
                                    + " resources outside the collection of \"" + collection.group
                                    + "\"; they were left alone.");
    }
    // Resources elsewhere that an older state still names are forgotten, never written or deleted.
    std::erase_if(collection.resources,
                  [&](const ResourceState& resource) { return !insideCollection(collection.url, resource.href); });
    const std::vector<ListedResource> all = fullListing(collection, *listing.value);
    const ServerResult<std::vector<FetchedResource>> fetched =
        m_server.fetch(collection.url, hrefsToFetch(collection, all));
    if (!fetched.value) {
        fail(fetched.error);
        return false;
    }
    if (!fetched.error.empty()) {
        m_summary.notices.push_back(fetched.error);
    }
    const std::vector<LocalItem> local = localItems(collection.group);
    if (m_stopped) {
        return false;
    }
    Plan next = plan(collection, local, all, *fetched.value);
    const std::vector<CreatedItem> created = m_local.apply(collection.group, next.local);
    if (localLost()) {
        return false;
    }
    std::size_t made = 0;
    for (const LocalOp& op : next.local) {
        if (op.action == LocalAction::Create && made < created.size()) {
            m_uids.set(collection.group, created[made].id, created[made].created, op.uid);
            for (ResourceState& resource : next.next.resources) {
                if (resource.uid == op.uid && resource.own == 0) {
                    resource.own = created[made].own; // what the new item's own fields are agreed to be
                }
            }
        }
        if (op.action == LocalAction::Create || op.action == LocalAction::AddCopy) {
            ++made;
        }
        m_summary.received += op.action == LocalAction::Create || op.action == LocalAction::Update ? 1 : 0;
        m_summary.deleted += op.action == LocalAction::Delete ? 1 : 0;
    }
    m_summary.conflicts += next.conflicts;
    if (!next.local.empty() && (!saveUids() || !m_local.save())) {
        fail("The account could not be saved; the server was left as it was.");
        return false;
    }
    bool again = next.conflicts > 0;
    const std::string oldToken = collection.syncToken;
    next.next.syncToken = listing.value->syncToken;
    bool refused = false;
    for (RemoteOp& op : next.remote) {
        op.todo.dtstamp = m_now;
    }
    const std::span<const RemoteOp> ops(next.remote);
    for (std::size_t start = 0; start < ops.size() && !m_stopped; start += WriteBatch) {
        const std::span<const RemoteOp> batch = ops.subspan(start, std::min(WriteBatch, ops.size() - start));
        const std::vector<RemoteResult> results = m_server.write(batch);
        for (std::size_t i = 0; i < results.size() && i < batch.size(); ++i) {
            const RemoteOp& op = batch[i];
            const RemoteResult& result = results[i];
            record(next.next, op, result);
            if (result.outcome == Outcome::Done) {
                again = again || result.reread;
                m_summary.sent += op.action == RemoteAction::Delete ? 0 : 1;
                m_summary.deleted += op.action == RemoteAction::Delete ? 1 : 0;
            } else if (result.outcome == Outcome::Failed) {
                if (!m_stopped) {
                    fail("The server did not take a change: " + result.error);
                }
            } else {
                // The server's copy moved on since the listing; a token taken with the listing could
                // hide that from the next round, so the next round lists everything.
                refused = true;
                again = true;
            }
        }
        if (results.size() < batch.size() && !m_stopped) {
            fail("The server did not take a change.");
        }
    }
    if (refused) {
        next.next.syncToken.clear();
    } else if (m_stopped) {
        // What was not sent is found again through the old token.
        next.next.syncToken = oldToken;
    }
    collection = std::move(next.next);
    return !m_stopped && saveState() && again;
}

bool SyncPass::saveUids()
{
    if (m_lost) {
        return false;
    }
    if (!writeSyncFile(m_folder, UidsFileName, writeUids(m_uids))) {
        fail("The sync file " + std::string(UidsFileName) + " could not be written.");
        return false;
    }
    return true;
}

bool SyncPass::saveState()
{
    // Whatever was learnt after the account went away may rest on answers about no account.
    if (m_lost) {
        return false;
    }
    SyncState kept = m_state;
    std::erase_if(kept.collections, [](const CollectionState& collection) { return collection.url.empty(); });
    std::string text = writeState(kept);
    if (text == m_savedState) {
        return true; // a pass that changed nothing leaves the file alone
    }
    if (!writeSyncFile(m_folder, StateFileName, text)) {
        fail("The sync file " + std::string(StateFileName) + " could not be written.");
        return false;
    }
    m_savedState = std::move(text);
    return true;
}

bool SyncPass::localLost()
{
    if (!m_lost && m_local.lost()) {
        fail("The account was closed or changed during the sync; the sync state was left as it was.");
        m_lost = true;
    }
    return m_lost;
}

void SyncPass::fail(std::string message)
{
    m_summary.errors.push_back(std::move(message));
    m_stopped = true;
}

} // namespace quorvalen::sync
