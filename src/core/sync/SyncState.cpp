/*
 * Turns the sync state and the item UIDs into tab-headed text and back, and looks up both in
 * memory. Both readers go through forEachLine, which checks the header and hands over the split
 * fields, but they treat damage differently: readState gives up the whole file at the first bad
 * line, while readUids drops that line and goes on. In ItemUids a vector holds the entries and a
 * map holds their positions in it, so whatever removes entries must rebuild the map. itemUid joins
 * the stored UIDs with the computed ones.
 */
#include "core/sync/SyncState.h"

#include <charconv>

#include "core/base/Text.h"
#include "core/ical/TaskMapping.h"
#include "core/sync/SyncText.h"

namespace quorvalen::sync {

namespace {

// Compared as a whole on reading: with a changed header, files already written give no state and
// no UIDs.
constexpr std::string_view StateHeader = "quorvalen-sync-state\t1";
constexpr std::string_view UidsHeader = "quorvalen-sync-uids\t1";

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text and a
// value too large for the type. On failure out may already hold the part that was read, so callers
// must drop it.
template <typename Number>
bool parseNumber(const std::string& text, Number& out, int base = 10)
{
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out, base);
    return error == std::errc() && ptr == end && !text.empty();
}

// A 64-bit value takes at most 16 hex digits. to_chars writes no terminator, so the string's
// length comes from ptr; 255 gives "ff".
std::string hex(Fingerprint value)
{
    char buffer[17];
    const auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return error == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// Calls line(fields) for each line after the header; false when the header is wrong or line says so.
template <typename Line>
bool forEachLine(std::string_view text, std::string_view header, Line line)
{
    // The newline is checked too, so that a version "12" is not taken for "1". A text shorter than
    // the header fails the first test, before the second substr could throw.
    if (text.substr(0, header.size()) != header || text.substr(header.size(), 1) != "\n") {
        return false;
    }
    text.remove_prefix(header.size() + 1);
    std::vector<std::string> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The lines before this one have already been passed on, so a caller that ignores the
        // result keeps them.
        if (end == std::string_view::npos) {
            return false; // cut short
        }
        const bool read = splitLine(text.substr(0, end), fields);
        text.remove_prefix(end + 1);
        if (!line(read, fields)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The pointer leads into the collections vector: adding or erasing a collection can leave it
// dangling.
CollectionState* SyncState::find(std::string_view group)
{
    for (CollectionState& collection : collections) {
        if (equalsNoCase(collection.group, group)) {
            return &collection;
        }
    }
    return nullptr;
}

const CollectionState* SyncState::find(std::string_view group) const
{
    return const_cast<SyncState*>(this)->find(group); // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

std::string writeState(const SyncState& state)
{
    std::string text(StateHeader);
    text += '\n';
    text += joinLine({"H", state.home});
    for (const CollectionState& collection : state.collections) {
        text += joinLine({"C", collection.group, collection.url, collection.syncToken, collection.remoteName});
        // Resources carry no collection name; they belong to the C line above them, so this order
        // must stay.
        for (const ResourceState& resource : collection.resources) {
            text +=
                joinLine({"R", resource.uid, resource.href, resource.etag, hex(resource.synced), hex(resource.own)});
        }
    }
    for (const auto& [url, token] : state.taskless) {
        text += joinLine({"T", url, token});
    }
    // The end mark tells a whole file from one cut short at a line end.
    text += "E\n";
    return text;
}

std::optional<SyncState> readState(std::string_view text)
{
    SyncState state;
    bool ended = false;
    const bool read = forEachLine(text, StateHeader, [&](bool lineRead, const std::vector<std::string>& fields) {
        // Nothing may follow the end mark, not even a well-formed line.
        if (!lineRead || ended) {
            return false;
        }
        if (fields.size() == 1 && fields[0] == "E") {
            ended = true;
            return true;
        }
        if (fields.size() == 2 && fields[0] == "H") {
            state.home = fields[1];
            return true;
        }
        // Files of earlier versions have no display name.
        if ((fields.size() == 4 || fields.size() == 5) && fields[0] == "C") {
            state.collections.push_back({fields[1], fields[2], fields[3], {}, fields.size() == 5 ? fields[4] : ""});
            return true;
        }
        if (fields.size() == 3 && fields[0] == "T") {
            state.taskless.emplace_back(fields[1], fields[2]);
            return true;
        }
        // What is left must be an R line after some C line; an unknown tag also fails here and
        // with it the whole file.
        ResourceState resource;
        // Lines of five fields come from before the own fields travelled.
        if ((fields.size() != 5 && fields.size() != 6) || fields[0] != "R" || state.collections.empty()
            || !parseNumber(fields[4], resource.synced, 16)
            || (fields.size() == 6 && !parseNumber(fields[5], resource.own, 16))) {
            return false;
        }
        resource.uid = fields[1];
        resource.href = fields[2];
        resource.etag = fields[3];
        state.collections.back().resources.push_back(std::move(resource));
        return true;
    });
    if (!read || !ended) {
        return std::nullopt;
    }
    return state;
}

std::optional<std::string> ItemUids::find(std::string_view group, std::uint32_t id, Time created) const
{
    const auto found = m_index.find({foldCase(group), id});
    // An id found with another creation time belongs to a different item and counts as unknown.
    if (found == m_index.end() || m_entries[found->second].created != created) {
        return std::nullopt;
    }
    return m_entries[found->second].uid;
}

void ItemUids::set(std::string_view group, std::uint32_t id, Time created, std::string uid)
{
    // The size before the push is the new entry's position. For a known key nothing is inserted,
    // and the entry is overwritten in place, keeping its first spelling of the group.
    const auto [place, added] = m_index.try_emplace({foldCase(group), id}, m_entries.size());
    if (!added) {
        ItemUid& entry = m_entries[place->second];
        entry.created = created;
        entry.uid = std::move(uid);
        return;
    }
    m_entries.push_back({std::string(group), id, created, std::move(uid)});
}

// Erasing shifts positions: without the first of three entries, the others move from 1 and 2 to 0
// and 1.
void ItemUids::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_index.emplace(Key{foldCase(m_entries[i].group), m_entries[i].id}, i);
    }
}

std::string writeUids(const ItemUids& uids)
{
    std::string text(UidsHeader);
    text += '\n';
    for (const ItemUid& entry : uids.entries()) {
        text += joinLine({entry.group, std::to_string(entry.id), std::to_string(entry.created), entry.uid});
    }
    return text;
}

ItemUids readUids(std::string_view text)
{
    ItemUids uids;
    // The result is ignored on purpose of leniency: a wrong header gives no entries, a cut last
    // line loses just itself. Of two lines for the same group and id, the later wins.
    forEachLine(text, UidsHeader, [&](bool lineRead, const std::vector<std::string>& fields) {
        ItemUid entry;
        if (lineRead && fields.size() == 4 && parseNumber(fields[1], entry.id) && parseNumber(fields[2], entry.created)
            && !fields[3].empty()) {
            uids.set(fields[0], entry.id, entry.created, fields[3]);
        }
        return true;
    });
    return uids;
}

std::string
itemUid(const ItemUids& uids, std::string_view account, std::string_view group, const model::CToDoItem& item)
{
    return uids.find(group, item.id, item.created).value_or(ical::stableUid(account, group, item));
}

} // namespace quorvalen::sync
