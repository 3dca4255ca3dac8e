/*
 * Keeps a group's items in memory, finds and changes them by id, and converts them to and from the
 * bytes of the group's .grp file. Lookups go through findIndex, while new ids come from a running
 * maximum that reading a file rebuilds and that removals leave alone. Edits mark the group
 * changed, and a successful save clears that mark. The group's name also decides its file path, so
 * renaming points later saves at another file. The free functions at the end sort items together
 * with their group names and load a whole folder of group files, reporting the ones that could not
 * be read whole.
 */
#include "core/model/ToDoGroup.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <numeric>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/PathHelpers.h"

namespace quorvalen::model {

namespace {

// The smallest item record (empty texts and face name) in each layout; room is reserved for no
// more items than the bytes left could hold.
constexpr std::size_t SmallestEarlierRecord = 107;
constexpr std::size_t SmallestCurrentRecord = 115;

} // namespace

// Changes the name in memory only. A file saved under the old name stays on disk, and filePath and
// deleteFile use the new name from here on.
void CToDoGroup::rename(std::string name)
{
    m_name = std::move(name);
    m_changed = true;
}

// Returns the position of the item, or -1. With ids 3, 5, 9 and a search for 5, the range shrinks
// from [0,3) to [0,1) to [1,1), and position 1 holds the match. An id that is absent costs the
// full search as well.
int CToDoGroup::findIndex(std::uint32_t id) const
{
    // Ids are handed out rising and items keep their places, so the items are nearly always in
    // id order: a binary search finds the item, and a full search covers any other order (files
    // of other versions). Listeners look up every item of a large batch one by one.
    std::size_t low = 0;
    std::size_t high = m_items.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_items[middle].id < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < m_items.size() && m_items[low].id == id) {
        return static_cast<int>(low);
    }
    const auto it = std::find_if(m_items.begin(), m_items.end(), [id](const CToDoItem& item) { return item.id == id; });
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// The pointer leads into the item list, so it must not be kept across a call that adds, inserts or
// removes items.
const CToDoItem* CToDoGroup::find(std::uint32_t id) const
{
    const int index = findIndex(id);
    return index < 0 ? nullptr : &m_items[static_cast<std::size_t>(index)];
}

bool CToDoGroup::getItem(std::uint32_t id, CToDoItem& out) const
{
    const CToDoItem* item = find(id);
    if (item == nullptr) {
        return false;
    }
    out = *item;
    return true;
}

bool CToDoGroup::storeItem(std::uint32_t id, const CToDoItem& item)
{
    m_changed = true;
    const int index = findIndex(id);
    if (index < 0) {
        return false;
    }
    // The id is the group's to hand out: a copy carrying another id must not make two alike.
    m_items[static_cast<std::size_t>(index)] = item;
    m_items[static_cast<std::size_t>(index)].id = id;
    return true;
}

// The id carried by the passed item is ignored; the copy in the list gets a fresh one, which is
// returned.
std::uint32_t CToDoGroup::addItem(const CToDoItem& item)
{
    m_changed = true;
    const std::uint32_t id = nextId();
    m_items.push_back(item);
    m_items.back().id = id;
    return id;
}

// Counts up from the highest id seen, not from the items present: after ids 1 to 8 were handed out
// and 8 was removed, the next is still 9. An old reference to a removed item therefore does not
// hit a new one, as long as the range lasts.
std::uint32_t CToDoGroup::nextId()
{
    if (m_lastId < std::numeric_limits<std::uint32_t>::max()) {
        return ++m_lastId;
    }
    // Only a damaged file reaches the end of the range; 0 is never an id, so take a free one.
    std::uint32_t id = 1;
    while (find(id) != nullptr) {
        ++id;
    }
    return id;
}

std::uint32_t CToDoGroup::addItem(
    const NoteDefaults& look, Time created, Time dueTime, std::int32_t priority, std::string title, std::string message)
{
    CToDoItem item(look, created, dueTime, priority);
    item.title = std::move(title);
    item.message = std::move(message);
    return addItem(item);
}

bool CToDoGroup::removeItem(std::uint32_t id)
{
    m_changed = true;
    const int index = findIndex(id);
    if (index < 0) {
        return false;
    }
    // Erasing closes the gap without reordering the rest, which keeps the binary search in
    // findIndex effective.
    m_items.erase(m_items.begin() + index);
    return true;
}

// Puts an item back under its own id, unlike addItem. Id 0 and an id already in the group are
// refused before anything changes. An index past the end is cut to the end: index 10 in a list of
// three appends.
bool CToDoGroup::insertItemAt(std::size_t index, const CToDoItem& item)
{
    if (item.id == 0 || find(item.id) != nullptr) {
        return false;
    }
    m_changed = true;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), item);
    m_lastId = std::max(m_lastId, item.id); // an id given back is never handed out again
    return true;
}

bool CToDoGroup::setQuickList(std::uint32_t id, bool inQuickList)
{
    m_changed = true;
    const int index = findIndex(id);
    if (index < 0) {
        return false;
    }
    m_items[static_cast<std::size_t>(index)].inQuickList = inQuickList;
    return true;
}

// The last id is kept, so a group emptied after id 9 gives its next item id 10.
void CToDoGroup::removeAllItems()
{
    m_changed = true;
    m_items.clear();
}

// Shared by the queries below: copies the matching items in list order and returns how many this
// call added, not the size of the list. Without append, earlier content of the list is dropped
// first.
template <typename Match>
std::size_t CToDoGroup::query(std::vector<CToDoItem>& out, bool append, Match match) const
{
    if (!append) {
        out.clear();
    }
    const std::size_t before = out.size();
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(out), match);
    return out.size() - before;
}

// Both bounds are inclusive, and a missing bound leaves that side open.
std::size_t CToDoGroup::queryByCreated(std::optional<Time> from,
                                       std::optional<Time> to,
                                       std::vector<CToDoItem>& out,
                                       bool append) const
{
    return query(out, append, [&](const CToDoItem& item) {
        return (!from || *from <= item.created) && (!to || item.created <= *to);
    });
}

std::size_t CToDoGroup::queryByReminder(bool enabled, std::vector<CToDoItem>& out, bool append) const
{
    return query(out, append, [&](const CToDoItem& item) { return item.reminder.enabled == enabled; });
}

std::size_t CToDoGroup::queryByDueTime(std::optional<Time> from,
                                       std::optional<Time> to,
                                       std::optional<bool> done,
                                       std::vector<CToDoItem>& out,
                                       bool append) const
{
    // Without bounds the done flag decides alone, so undated items match too; with neither bounds
    // nor flag the result is the items that have no due date. Once a bound is given, undated items
    // never match.
    if (!from && !to) {
        return query(
            out, append, [&](const CToDoItem& item) { return done ? item.done == *done : !item.hasDueDate(); });
    }
    return query(out, append, [&](const CToDoItem& item) {
        const Time due = item.reminder.dueTime;
        return item.hasDueDate() && (!from || *from <= due) && (!to || due <= *to) && (!done || item.done == *done);
    });
}

// Finds the text anywhere in the message and respects case; an empty text matches every item.
std::size_t CToDoGroup::queryByMessage(std::string_view text, std::vector<CToDoItem>& out, bool append) const
{
    return query(out, append, [&](const CToDoItem& item) { return item.message.find(text) != std::string::npos; });
}

// Compares the whole title, ignoring case, rather than searching inside it.
std::size_t CToDoGroup::queryByTitle(std::string_view text, std::vector<CToDoItem>& out, bool append) const
{
    const std::string folded = foldCase(text);
    return query(out, append, [&](const CToDoItem& item) { return foldCase(item.title) == folded; });
}

std::vector<std::uint8_t> CToDoGroup::toBytes(std::string_view formatTag) const
{
    ArchiveWriter archive;
    // Starts with the four bytes of the item count. The text lengths are added per item because
    // the record constant assumes empty texts.
    std::size_t estimate = 4;
    for (const CToDoItem& item : m_items) {
        estimate += SmallestCurrentRecord + 16 + item.title.size() + item.message.size();
    }
    archive.reserve(estimate);
    archive.writeDword(static_cast<std::uint32_t>(m_items.size()));
    for (const CToDoItem& item : m_items) {
        item.serialize(archive, formatTag);
    }
    return archive.takeBytes();
}

// Replaces the items with those in the bytes. On failure the whole records read so far stay in the
// group, so false does not mean empty.
bool CToDoGroup::readBytes(std::span<const std::uint8_t> bytes, std::string_view formatTag)
{
    m_lastId = 0;
    m_items.clear();
    ArchiveReader archive(bytes);
    const std::uint32_t count = archive.readDword();
    if (!archive.ok()) {
        return false;
    }
    // A damaged count must not allocate beyond what the bytes can hold, but the items that are
    // there are still read: a file cut short keeps every whole item before the cut.
    const std::size_t smallest = isCurrentFormat(formatTag) ? SmallestCurrentRecord : SmallestEarlierRecord;
    // With a stored count of 1,000,000 but 1,150 bytes left in the current layout, room is made
    // for 1150 / 115 = 10 items.
    m_items.reserve(std::min<std::size_t>(count, archive.remaining() / smallest));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Read in place: a copy into the list would touch every item's memory twice.
        CToDoItem& item = m_items.emplace_back();
        item.serialize(archive, formatTag);
        if (!archive.ok()) {
            m_items.pop_back();
            return false;
        }
        // Takes the maximum because the ids in a file need not be rising; new ids then start above
        // all those read.
        m_lastId = std::max(m_lastId, item.id);
    }
    return true;
}

std::string CToDoGroup::filePath(const std::string& accountFolder) const
{
    if (accountFolder.empty()) {
        return {};
    }
    return addTrailingSeparator(accountFolder) + m_name + ".grp";
}

bool CToDoGroup::load(const std::string& path, std::string_view formatTag)
{
    std::vector<std::uint8_t> buffer;
    return load(path, formatTag, buffer);
}

// The name is taken from the file only after a complete read. After a failure the group keeps its
// previous name, and the caller has to set one.
bool CToDoGroup::load(const std::string& path, std::string_view formatTag, std::vector<std::uint8_t>& buffer)
{
    if (!readWholeFile(path, buffer) || !readBytes(buffer, formatTag)) {
        return false;
    }
    m_name = fileTitle(path);
    return true;
}

int CToDoGroup::save(FileSystem& files, const std::string& accountFolder, std::string_view formatTag, FolderSync sync)
{
    const std::string path = filePath(accountFolder);
    if (path.empty()) {
        return ENOENT;
    }
    if (const int error = replaceFile(files, path, toBytes(formatTag), sync); error != 0) {
        return error;
    }
    // Reached only when the file was replaced, so a failed save leaves the group marked for the
    // next one.
    m_changed = false;
    return 0;
}

bool CToDoGroup::save(const std::string& accountFolder, std::string_view formatTag)
{
    PosixFileSystem files;
    return save(files, accountFolder, formatTag) == 0;
}

// False also when there was no file to remove. The error code overload reports failures of the
// file system without throwing.
bool CToDoGroup::deleteFile(const std::string& accountFolder) const
{
    const std::string path = filePath(accountFolder);
    std::error_code error;
    return !path.empty() && std::filesystem::remove(path, error);
}

namespace {

int orderOf(SortKind kind, const CToDoItem& a, const CToDoItem& b)
{
    switch (kind) {
    case SortKind::DueTime:
        return orderByDueTime(a, b);
    case SortKind::Title:
        return orderByTitle(a, b);
    case SortKind::Message:
        return orderByMessage(a, b);
    case SortKind::Priority:
        return orderByPriority(a, b);
    case SortKind::Status:
        return orderByStatus(a, b);
    case SortKind::GroupName:
        break; // compared on the names, see sortItems
    }
    return 0;
}

} // namespace

// Sorts positions first and then moves both lists into that order, so an item and its group name
// stay paired. If the lists differ in length, only the common part is sorted: with five items and
// three names, the last two items follow unsorted.
void sortItems(std::vector<CToDoItem>& items, std::vector<std::string>& groupNames, SortKind kind)
{
    const std::size_t count = std::min(items.size(), groupNames.size());
    if (count < 2) {
        return;
    }
    // Group names are folded once, not once per comparison.
    std::vector<std::string> folded;
    if (kind == SortKind::GroupName) {
        folded.reserve(count);
        std::transform(groupNames.begin(),
                       groupNames.begin() + static_cast<std::ptrdiff_t>(count),
                       std::back_inserter(folded),
                       [](const std::string& name) { return foldCase(name); });
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (kind == SortKind::GroupName) {
            return folded[a] < folded[b];
        }
        // A result of 1 means that a goes before b. Anything else counts as not before, and the
        // stable sort keeps items that tie in their earlier order.
        return orderOf(kind, items[a], items[b]) == 1;
    });
    std::vector<CToDoItem> sortedItems;
    std::vector<std::string> sortedNames;
    sortedItems.reserve(items.size());
    sortedNames.reserve(groupNames.size());
    for (const std::size_t index : order) {
        // Moving out is fine here because every position occurs exactly once in the order.
        sortedItems.push_back(std::move(items[index]));
        sortedNames.push_back(std::move(groupNames[index]));
    }
    std::move(items.begin() + static_cast<std::ptrdiff_t>(count), items.end(), std::back_inserter(sortedItems));
    std::move(
        groupNames.begin() + static_cast<std::ptrdiff_t>(count), groupNames.end(), std::back_inserter(sortedNames));
    items = std::move(sortedItems);
    groupNames = std::move(sortedNames);
}

std::vector<CToDoGroup>
loadGroupFolder(const std::string& folder, std::string_view formatTag, std::set<std::string>& damaged)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A kept "<name>.grp.damaged" has the extension ".damaged" and is passed over. Files come
        // in the order the directory yields them, which is unspecified.
        if (it->path().extension() == ".grp" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    std::vector<CToDoGroup> groups(files.size());
    std::vector<std::uint8_t> buffer; // one allocation for every file
    for (std::size_t i = 0; i < files.size(); ++i) {
        CToDoGroup& group = groups[i];
        if (!group.load(files[i].string(), formatTag, buffer)) {
            // The failed load set no name, so it is given here; the items that could be read
            // remain. Since rename marks the group as changed, the mark is cleared again,
            // otherwise loading alone would make the group look unsaved.
            group.rename(fileTitle(files[i].string()));
            group.setChanged(false);
            damaged.insert(group.name());
        }
    }
    return groups;
}

} // namespace quorvalen::model
