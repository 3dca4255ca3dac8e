#include "core/sync/SyncEngine.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/ical/TaskMapping.h"

namespace quorvalen::sync {

namespace {

constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325ULL;

// FNV-1a over the bytes, continuing from the hash passed in, so the order of calls matters. The
// results are kept in the sync state: another order or constant would make every task look changed
// on both sides.
std::uint64_t mix(std::uint64_t hash, std::string_view text)
{
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // A separator keeps "ab"+"c" apart from "a"+"bc".
    hash ^= 0xFFU;
    hash *= 0x100000001b3ULL;
    return hash;
}

// Mixed as decimal text, so that 12 goes in as the characters "12" and the result does not depend
// on byte order.
std::uint64_t mix(std::uint64_t hash, std::int64_t value)
{
    return mix(hash, std::to_string(value));
}

// What the server holds for one UID in this round.
struct Remote
{
    std::string href;
    std::string etag;
    const ical::VTodo* todo = nullptr; // null when not fetched: unchanged since the last sync
};

// Everything known about one UID.
struct Sides
{
    const ResourceState* base = nullptr;
    const LocalItem* local = nullptr;
    std::optional<Remote> remote;
};

// The two digests of one side.
struct Prints
{
    Fingerprint calendar = 0;
    std::optional<Fingerprint> own; // none: this side says nothing about the own fields
};

class Planner
{
public:
    Planner(const CollectionState& state, Plan& out)
        : m_state(state)
        , m_out(out)
    {
        m_out.next.group = state.group;
        m_out.next.url = state.url;
        m_out.next.syncToken = state.syncToken;
        m_out.next.remoteName = state.remoteName;
    }

    void decide(const std::string& uid, const Sides& sides);

private:
    [[nodiscard]] static Prints localPrints(const Sides& sides)
    {
        return {fingerprint(sides.local->item), ownPrint(sides.local->item)};
    }
    [[nodiscard]] static Prints remotePrints(const Sides& sides)
    {
        if (sides.remote->todo == nullptr) {
            return {sides.base->synced, std::nullopt}; // unchanged since the last sync
        }
        return {fingerprint(*sides.remote->todo), ownPrint(*sides.remote->todo)};
    }
    void keep(const std::string& uid, const Remote& remote, Prints agreed)
    {
        m_out.next.resources.push_back({uid, remote.href, remote.etag, agreed.calendar, agreed.own.value_or(0)});
    }
    void sendLocal(const std::string& uid, const Sides& sides, RemoteAction action);
    void takeRemote(const std::string& uid, const Sides& sides);
    void conflict(const std::string& uid, const Sides& sides);
    // Both sides have the task: kept when they say the same, else a conflict.
    void agreeOrConflict(const std::string& uid, const Sides& sides, const Prints& local)
    {
        const Prints remote = remotePrints(sides);
        if (remote.calendar == local.calendar && (!remote.own || *remote.own == *local.own)) {
            keep(uid, *sides.remote, local);
        } else {
            conflict(uid, sides);
        }
    }

    const CollectionState& m_state;
    Plan& m_out;
};

void Planner::sendLocal(const std::string& uid, const Sides& sides, RemoteAction action)
{
    RemoteOp op;
    op.action = action;
    op.uid = uid;
    op.todo = todoToSend(m_state.group, sides.local->item, uid);
    op.sent = fingerprint(sides.local->item);
    op.sentOwn = ownPrint(sides.local->item);
    if (action == RemoteAction::Update) {
        op.href = sides.remote->href;
        op.etag = sides.remote->etag;
    } else {
        op.href = hrefFor(urlPath(m_state.url), uid);
    }
    if (sides.base != nullptr) {
        // Kept until the outcome is known, so that a refusal is seen as a change next round.
        m_out.next.resources.push_back(*sides.base);
    }
    m_out.remote.push_back(std::move(op));
}

void Planner::takeRemote(const std::string& uid, const Sides& sides)
{
    LocalOp op;
    op.todo = *sides.remote->todo;
    op.uid = uid;
    Prints agreed = remotePrints(sides);
    if (sides.local != nullptr) {
        op.action = LocalAction::Update;
        op.id = sides.local->item.id;
        // A to-do without our property leaves the item's own fields as they are.
        agreed.own = agreed.own ? agreed.own : ownPrint(sides.local->item);
    } else {
        op.action = LocalAction::Create;
    }
    m_out.local.push_back(std::move(op));
    keep(uid, *sides.remote, agreed);
}

// Both versions survive: local "Milk" against server "Bread" gives an Update of the item to
// "Bread" and a new item "Milk (conflict copy)". The copy holds the old item by value, so the
// Update ahead of it cannot spoil it. It gets no state entry, which makes it a new local task to
// the next plan.
void Planner::conflict(const std::string& uid, const Sides& sides)
{
    LocalOp copy;
    copy.action = LocalAction::AddCopy;
    copy.item = sides.local->item;
    copy.item.title += ConflictSuffix;
    takeRemote(uid, sides);
    m_out.local.push_back(std::move(copy));
    ++m_out.conflicts;
}

void Planner::decide(const std::string& uid, const Sides& sides)
{
    const bool hasLocal = sides.local != nullptr;
    const bool hasRemote = sides.remote.has_value();
    const Prints local = hasLocal ? localPrints(sides) : Prints{};
    if (sides.base == nullptr) {
        if (hasLocal && hasRemote) {
            // Both sides have the task without a common past (a first sync, or a lost state).
            agreeOrConflict(uid, sides, local);
        } else if (hasLocal) {
            sendLocal(uid, sides, RemoteAction::Create);
        } else if (hasRemote) {
            takeRemote(uid, sides);
        }
        return;
    }
    const Fingerprint synced = sides.base->synced;
    // Own fields not known to be agreed count as agreed with this device's.
    const Fingerprint syncedOwn = sides.base->own != 0 ? sides.base->own : local.own.value_or(0);
    const bool localChanged = hasLocal && (local.calendar != synced || *local.own != syncedOwn);
    bool remoteChanged = false;
    if (hasRemote && sides.remote->todo != nullptr) {
        const Prints remote = remotePrints(sides);
        remoteChanged = remote.calendar != synced || (remote.own && syncedOwn != 0 && *remote.own != syncedOwn);
    }
    if (hasLocal && hasRemote) {
        if (localChanged && remoteChanged) {
            agreeOrConflict(uid, sides, local);
        } else if (localChanged) {
            sendLocal(uid, sides, RemoteAction::Update);
        } else if (remoteChanged) {
            takeRemote(uid, sides);
        } else {
            keep(uid, *sides.remote, {synced, local.own});
        }
    } else if (hasLocal) {
        // Deleted on the server: a local change since then brings it back.
        if (localChanged) {
            sendLocal(uid, sides, RemoteAction::Create);
        } else {
            m_out.local.push_back({LocalAction::Delete, sides.local->item.id, uid, {}, {}});
        }
    } else if (hasRemote) {
        // Deleted here: a change on the server since then brings it back.
        if (remoteChanged) {
            takeRemote(uid, sides);
        } else {
            m_out.next.resources.push_back(*sides.base);
            m_out.remote.push_back({RemoteAction::Delete, uid, sides.remote->href, sides.remote->etag, {}, 0, 0});
        }
    }
}

// The "-" keeps no alarm apart from one at time 0; an audio alarm at 900 gives "900a".
std::string alarmText(const std::optional<ical::VAlarm>& alarm)
{
    if (!alarm) {
        return "-";
    }
    return std::to_string(alarm->at) + (alarm->audio ? "a" : "");
}

} // namespace

Fingerprint fingerprint(const ical::VTodo& todo)
{
    // Through the item mapping, so that a to-do and the item made from it always agree (PRIORITY 3
    // and 1 both read as High).
    return fingerprint(ical::itemFromTodo(todo, model::CToDoItem{}));
}

Fingerprint fingerprint(const model::CToDoItem& item)
{
    const ical::VTodo todo = ical::todoFromItem("", "", item, 0);
    std::uint64_t hash = FnvOffset;
    hash = mix(hash, ical::comparableText(todo.summary));
    hash = mix(hash, ical::comparableText(todo.description));
    hash = mix(hash, todo.priority);
    hash = mix(hash, todo.completed ? 1 : 0);
    hash = mix(hash, todo.due ? *todo.due : -1);
    hash = mix(hash, alarmText(todo.alarm));
    // Only where there is one, so that the digests of items without stay as they were.
    if (todo.repeat != 0) {
        hash = mix(hash, "repeat " + std::to_string(todo.repeat));
    }
    return hash;
}

Fingerprint ownPrint(const model::CToDoItem& item)
{
    return std::max<Fingerprint>(mix(FnvOffset, ical::ownFields(item)), 1);
}

std::optional<Fingerprint> ownPrint(const ical::VTodo& todo)
{
    if (todo.own.empty()) {
        return std::nullopt;
    }
    // Through the item, so that a property written in another order or with words of a newer
    // version digests as the item it makes.
    return ownPrint(ical::itemFromTodo(todo, model::CToDoItem{}));
}

ical::VTodo todoToSend(std::string_view group, const model::CToDoItem& item, const std::string& uid)
{
    ical::VTodo todo = ical::todoFromItem("", group, item, 0);
    todo.uid = uid;
    return todo;
}

std::vector<std::string> hrefsToFetch(const CollectionState& state, const std::vector<ListedResource>& listing)
{
    std::map<std::string_view, std::string_view> known;
    for (const ResourceState& resource : state.resources) {
        known.emplace(resource.href, resource.etag);
    }
    std::vector<std::string> wanted;
    for (const ListedResource& resource : listing) {
        const auto found = known.find(resource.href);
        // An empty ETag proves nothing about the contents, so such a resource is fetched every
        // time.
        if (found == known.end() || found->second != resource.etag || resource.etag.empty()) {
            wanted.push_back(resource.href);
        }
    }
    return wanted;
}

Plan plan(const CollectionState& state,
          const std::vector<LocalItem>& local,
          const std::vector<ListedResource>& listing,
          const std::vector<FetchedResource>& fetched)
{
    Plan out;
    Planner planner(state, out);
    std::map<std::string_view, const ResourceState*> baseByHref;
    std::map<std::string, Sides> byUid;
    for (const ResourceState& resource : state.resources) {
        baseByHref.emplace(resource.href, &resource);
        if (!resource.uid.empty()) {
            byUid[resource.uid].base = &resource;
        }
    }
    for (const LocalItem& item : local) {
        byUid[item.uid].local = &item;
    }
    std::map<std::string_view, const FetchedResource*> fetchedByHref;
    for (const FetchedResource& resource : fetched) {
        fetchedByHref.emplace(resource.href, &resource);
    }
    for (const ListedResource& listed : listing) {
        const auto got = fetchedByHref.find(listed.href);
        const auto base = baseByHref.find(listed.href);
        std::string uid;
        const ical::VTodo* todo = nullptr;
        std::string etag = listed.etag;
        if (got != fetchedByHref.end()) {
            if (!got->second->todo) {
                out.next.resources.push_back({"", listed.href, got->second->etag, 0, 0});
                continue;
            }
            todo = &*got->second->todo;
            uid = todo->uid.empty() ? listed.href : todo->uid;
            etag = got->second->etag;
        } else if (base != baseByHref.end() && base->second->etag == listed.etag && !listed.etag.empty()) {
            uid = base->second->uid;
            if (uid.empty()) {
                out.next.resources.push_back(*base->second); // not a to-do, unchanged
                continue;
            }
        } else if (base != baseByHref.end() && !base->second->uid.empty()) {
            // Changed but not fetched: taken as it was, so that nothing is decided on what was not
            // seen; a PUT against the old ETag is refused rather than overwriting the change.
            uid = base->second->uid;
            etag = base->second->etag;
        } else {
            continue; // left for the next pass
        }
        Sides& sides = byUid[uid];
        if (sides.remote) {
            continue; // a second resource with the same UID is left alone
        }
        sides.remote = Remote{listed.href, etag, todo};
    }
    for (const auto& [uid, sides] : byUid) {
        planner.decide(uid, sides);
    }
    return out;
}

void record(CollectionState& next, const RemoteOp& op, const RemoteResult& result)
{
    const auto same = [&](const ResourceState& resource) {
        return resource.uid == op.uid;
    };
    switch (result.outcome) {
    case Outcome::Done:
        std::erase_if(next.resources, same);
        if (op.action != RemoteAction::Delete) {
            // Without an ETag the next listing fetches the task: read back is what is agreed.
            next.resources.push_back({op.uid, op.href, result.reread ? "" : result.etag, op.sent, op.sentOwn});
        }
        break;
    case Outcome::NotFound:
        if (op.action == RemoteAction::Delete) {
            std::erase_if(next.resources, same);
        }
        break;
    case Outcome::PreconditionFailed:
    case Outcome::Failed:
        break; // the last agreed state stays, so the next round decides again
    }
}

std::string_view urlPath(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return url;
    }
    const std::size_t path = url.find('/', scheme + 3);
    return path == std::string_view::npos ? std::string_view("/") : url.substr(path);
}

bool insideCollection(std::string_view collectionUrl, std::string_view href)
{
    std::string_view own = urlPath(collectionUrl);
    while (!own.empty() && own.back() == '/') {
        own.remove_suffix(1);
    }
    if (href.size() <= own.size() + 1 || !href.starts_with(own) || href[own.size()] != '/') {
        return false;
    }
    std::string_view rest = href.substr(own.size() + 1);
    if (rest.starts_with('/') || rest.find("//") != std::string_view::npos) {
        return false;
    }
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('/'), rest.size());
        const std::string_view segment = rest.substr(0, end);
        if (segment == "." || segment == "..") {
            return false;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return true;
}

// The same UID gives the same name each time, so a repeated Create meets its earlier resource
// instead of making a second one.
std::string hrefFor(std::string_view collectionPath, std::string_view uid)
{
    std::string name;
    bool changed = false;
    for (const char c : uid) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '_' || c == '.';
        name += safe ? c : '-';
        changed = changed || !safe;
    }
    // "a/b" and "a:b" both become "a-b"; the digest of the original UID tells them apart. A name
    // of 101 characters is cut to 60 before the digest is added, while one of 100 stays whole.
    if (changed || name.empty() || name.size() > 100) {
        const std::string digest = std::to_string(mix(FnvOffset, uid));
        name = name.substr(0, 60) + "-" + digest;
    }
    std::string href(collectionPath);
    if (href.empty() || href.back() != '/') {
        href += '/';
    }
    return href + name + ".ics";
}

} // namespace quorvalen::sync
