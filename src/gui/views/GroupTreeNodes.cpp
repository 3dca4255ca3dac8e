// The group tree model's node operations: the account tells the tree about groups and items
// through these, and each keeps its level sorted.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"
#include "gui/common/QtConvert.h"
#include "gui/views/GroupTreeModel.h"

namespace quorvalen::gui {

namespace {

// Ignores case first and falls back to an exact comparison, so 0 comes back only for identical
// texts. "abc" and "Abc" tie in the first pass, and the second puts "Abc" ahead because 'A' is 65
// and 'a' is 97.
int compareTexts(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b);
}

// Where a node whose text changed belongs, as the destination row of a move in the rows as they
// are now; -1 when it is already in its place.
template <typename Nodes, typename Before>
int sortedDestination(const Nodes& nodes, int row, Before before)
{
    // Only the node at row may be out of order. The rest must still be sorted, since each binary
    // search covers just the side the node has to move to and leaves the node itself out.
    const auto begin = nodes.begin();
    const auto at = begin + row;
    // Moving up: in b, d, f, a with row 3 the search covers rows 0 to 2 and gives 0.
    if (row > 0 && before(*at, *(at - 1))) {
        return static_cast<int>(std::lower_bound(begin, at, *at, before) - begin);
    }
    // Moving down: the result counts the node as still in its old row. In z, b, d with row 0 it is
    // 3, one past the end, although the node ends up in row 2. It is at least row + 2, because the
    // next node sorts before this one, so beginMoveRows is not handed a move that changes nothing.
    if (at + 1 != nodes.end() && before(*(at + 1), *at)) {
        return static_cast<int>(std::lower_bound(at + 1, nodes.end(), *at, before) - begin);
    }
    return -1;
}

// Carries out the move sortedDestination describes by rotating only the rows between the two
// places. In a, z, b, d, row 1 to destination 4 rotates the last three nodes and gives a, b, d, z;
// a downward move ends at destination - 1.
template <typename Nodes>
void moveTo(Nodes& nodes, int row, int destination)
{
    const auto begin = nodes.begin();
    if (destination < row) {
        std::rotate(begin + destination, begin + row, begin + row + 1);
    } else {
        std::rotate(begin + row, begin + row + 1, begin + destination);
    }
}

// The titles in the order itemBefore gives, compared through keys made once per title instead of
// folding both texts at every comparison. A key holds, per UTF-16 unit, the case-folded code point
// Qt's case-insensitive comparison compares at that unit, so that the keys order exactly as
// QString::compare(Qt::CaseInsensitive) does; ties go on as itemBefore's. The first six code
// points, packed three to a number, decide most comparisons alone.
template <typename ItemNodes>
void sortByTitle(ItemNodes& items)
{
    struct Key
    {
        std::array<std::uint64_t, 2> prefix;
        // An offset rather than a pointer, since folded may reallocate while later titles are
        // appended.
        std::size_t start; // in folded
        std::size_t length;
        std::size_t index; // in items
    };
    constexpr int PrefixPoints = 3;
    // Three points of 21 bits take 63 bits, so they fit one 64-bit word without overlapping.
    constexpr int PointBits = 21; // enough for every code point
    std::vector<char32_t> folded;
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t start = folded.size();
        // Starts again for each title, so that a surrogate ending one title cannot pair with the
        // first unit of the next.
        char32_t last = 0;
        for (const QChar unit : items[i].title) {
            char32_t c = unit.unicode();
            // A surrogate pair leaves two entries: the high surrogate as it stands, then the whole
            // code point at the low one. An unpaired surrogate stays as it is.
            if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last)) {
                c = QChar::surrogateToUcs4(static_cast<char16_t>(last), static_cast<char16_t>(c));
            }
            last = unit.unicode();
            // ASCII folds to lower case; the table lookup is for the rest.
            folded.push_back(c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c));
        }
        std::array<std::uint64_t, 2> prefix{};
        for (std::size_t p = 0; p < 2 * PrefixPoints; ++p) {
            // A missing point counts as 0, below every point; equal prefixes go on to the whole key.
            std::uint64_t& word = prefix[p / PrefixPoints];
            // The earliest point lands in the highest bits, so comparing the numbers compares the
            // points in order. "Ab" gives 97, 98 and 0 in the first word and three zeros in the
            // second.
            word = (word << PointBits) | (start + p < folded.size() ? folded[start + p] : 0U);
        }
        keys.push_back({prefix, start, folded.size() - start, i});
    }
    // The comparison reads titles through their index, so items must stay untouched until the sort
    // is over.
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        // Views into folded are made only here, once it has stopped growing.
        const std::u32string_view foldedA(folded.data() + a.start, a.length);
        const std::u32string_view foldedB(folded.data() + b.start, b.length);
        if (const int byFold = foldedA.compare(foldedB); byFold != 0) {
            return byFold < 0;
        }
        if (const int exact = items[a.index].title.compare(items[b.index].title); exact != 0) {
            return exact < 0;
        }
        return items[a.index].id < items[b.index].id;
    });
    // The nodes move into a second vector because the indexes in the keys refer to the old
    // positions. Each index occurs once, so no node is moved from twice.
    ItemNodes sorted;
    sorted.reserve(items.size());
    for (const Key& key : keys) {
        sorted.push_back(std::move(items[key.index]));
    }
    items = std::move(sorted);
}

} // namespace

// The id settles equal titles: "Call" with id 3 comes before "Call" with id 7. sortByTitle must
// give this same order, because addItem and resortItem run binary searches with this function over
// the rows it sorted.
bool CGroupTreeModel::itemBefore(const ItemNode& a, const ItemNode& b)
{
    const int order = compareTexts(a.title, b.title);
    return order != 0 ? order < 0 : a.id < b.id;
}

bool CGroupTreeModel::groupBefore(const std::unique_ptr<GroupNode>& a, const std::unique_ptr<GroupNode>& b)
{
    return compareTexts(a->text, b->text) < 0;
}

// The internal pointer tells the levels apart: null for a group, the address of the owning
// GroupNode for an item. Any index created for this model has to follow that.
bool CGroupTreeModel::isGroup(const QModelIndex& index)
{
    return index.isValid() && index.internalPointer() == nullptr;
}

bool CGroupTreeModel::isItem(const QModelIndex& index)
{
    return index.isValid() && index.internalPointer() != nullptr;
}

// A linear search, as the rows are ordered by text with case as a tie-break while names match
// regardless of case. Gives -1 when no group matches.
int CGroupTreeModel::groupRow(const std::string& name) const
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(), [&](const std::unique_ptr<GroupNode>& group) {
        return group->name == name || equalsNoCase(group->name, name);
    });
    return found == m_groups.end() ? -1 : static_cast<int>(found - m_groups.begin());
}

// Finds a group by address, which is what an item's index holds in place of its group's row.
int CGroupTreeModel::groupRow(const GroupNode* node) const
{
    const auto found = std::find_if(
        m_groups.begin(), m_groups.end(), [&](const std::unique_ptr<GroupNode>& group) { return group.get() == node; });
    return found == m_groups.end() ? -1 : static_cast<int>(found - m_groups.begin());
}

// Items are sorted by title, so finding an id means walking through them.
int CGroupTreeModel::itemRow(const GroupNode& group, std::uint32_t id) const
{
    const auto found =
        std::find_if(group.items.begin(), group.items.end(), [id](const ItemNode& item) { return item.id == id; });
    return found == group.items.end() ? -1 : static_cast<int>(found - group.items.begin());
}

// The row of a group index is used unchecked, so the index must be current and not kept from
// before a group was added, moved or removed.
CGroupTreeModel::GroupNode* CGroupTreeModel::groupOf(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return nullptr;
    }
    if (isItem(index)) {
        return static_cast<GroupNode*>(index.internalPointer());
    }
    return m_groups[static_cast<std::size_t>(index.row())].get();
}

std::string CGroupTreeModel::groupName(const QModelIndex& index) const
{
    const GroupNode* group = groupOf(index);
    return group == nullptr ? std::string() : group->name;
}

std::uint32_t CGroupTreeModel::itemId(const QModelIndex& index) const
{
    // isItem also rules out an invalid index, for which groupOf would return null.
    return isItem(index) ? groupOf(index)->items[static_cast<std::size_t>(index.row())].id : 0;
}

QModelIndex CGroupTreeModel::groupIndex(const std::string& name) const
{
    const int row = groupRow(name);
    return row < 0 ? QModelIndex() : createIndex(row, 0, nullptr);
}

QModelIndex CGroupTreeModel::itemIndex(const std::string& group, std::uint32_t id) const
{
    const int row = groupRow(group);
    if (row < 0) {
        return {};
    }
    GroupNode* node = m_groups[static_cast<std::size_t>(row)].get();
    const int item = itemRow(*node, id);
    return item < 0 ? QModelIndex() : createIndex(item, 0, node);
}

// Builds a detached node from the account's copy of the item; the tree does not change until the
// caller stores it. Empty when the account does not find the item.
std::optional<CGroupTreeModel::ItemNode> CGroupTreeModel::nodeFor(const std::string& group, std::uint32_t id) const
{
    model::CToDoItem item;
    if (!m_account.getItem(group, id, item)) {
        return std::nullopt;
    }
    return ItemNode{id, toQString(item.title), views::itemIcon(&item), item.done, item.reminder.dueTime};
}

void CGroupTreeModel::reloadGroupItems(const std::string& group)
{
    const int row = groupRow(group);
    const model::CToDoGroup* stored = m_account.group(group);
    // Both the node and the stored group are needed; if either is missing, the present nodes stay
    // as they are.
    if (row < 0 || stored == nullptr) {
        return;
    }
    GroupNode& node = *m_groups[static_cast<std::size_t>(row)];
    const QModelIndex parent = createIndex(row, 0, nullptr);
    // Rows are announced as an inclusive range, so an empty group has to be skipped: its last row
    // would be -1.
    if (!node.items.empty()) {
        beginRemoveRows(parent, 0, static_cast<int>(node.items.size()) - 1);
        node.items.clear();
        endRemoveRows();
    }
    std::vector<ItemNode> items;
    items.reserve(stored->size());
    for (const model::CToDoItem& item : stored->items()) {
        items.push_back({item.id, toQString(item.title), views::itemIcon(&item), item.done});
    }
    std::sort(items.begin(), items.end(), &CGroupTreeModel::itemBefore);
    if (!items.empty()) {
        beginInsertRows(parent, 0, static_cast<int>(items.size()) - 1);
        node.items = std::move(items);
        endInsertRows();
    }
}

QModelIndex CGroupTreeModel::addGroup(const std::string& name)
{
    if (const QModelIndex existing = groupIndex(name); existing.isValid()) {
        return existing;
    }
    const model::CToDoGroup* stored = m_account.group(name);
    if (stored == nullptr) {
        return {};
    }
    auto group = std::make_unique<GroupNode>();
    // Takes the account's own spelling of the name, which may differ in case from the one passed
    // in.
    group->name = stored->name();
    group->text = toQString(group->name);
    group->items.reserve(stored->size());
    for (const model::CToDoItem& item : stored->items()) {
        group->items.push_back(
            {item.id, toQString(item.title), views::itemIcon(&item), item.done, item.reminder.dueTime});
    }
    // The items are filled in and sorted before the group joins the tree, so a single row
    // insertion announces the group with all of them.
    sortByTitle(group->items);
    const auto at = std::lower_bound(m_groups.begin(), m_groups.end(), group, &CGroupTreeModel::groupBefore);
    // Worked out before the insertion, which invalidates the iterator.
    const int row = static_cast<int>(at - m_groups.begin());
    beginInsertRows({}, row, row);
    m_groups.insert(at, std::move(group));
    endInsertRows();
    return createIndex(row, 0, nullptr);
}

void CGroupTreeModel::renameGroupNode(const std::string& oldName, const std::string& newName)
{
    const int row = groupRow(oldName);
    if (row < 0) {
        return;
    }
    GroupNode& group = *m_groups[static_cast<std::size_t>(row)];
    group.name = newName;
    group.text = toQString(newName);
    const QModelIndex changed = createIndex(row, 0, nullptr);
    // Announced while the node is still in this row; resortGroup may move it next. Indexes of its
    // items stay good, as they point to the GroupNode, whose address does not change.
    emit dataChanged(changed, changed);
    resortGroup(row);
}

void CGroupTreeModel::removeGroup(const std::string& name)
{
    const int row = groupRow(name);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    // Destroys the GroupNode along with its items, so a plain item index that points to it must
    // not be used afterwards.
    m_groups.erase(m_groups.begin() + row);
    endRemoveRows();
}

void CGroupTreeModel::clear()
{
    beginResetModel();
    m_groups.clear();
    endResetModel();
}

QModelIndex CGroupTreeModel::addItem(const std::string& group, std::uint32_t id)
{
    const int row = groupRow(group);
    std::optional<ItemNode> item = nodeFor(group, id);
    if (row < 0 || !item) {
        return {};
    }
    GroupNode* node = m_groups[static_cast<std::size_t>(row)].get();
    if (itemRow(*node, id) >= 0) {
        refreshItem(group, id);
        // Looked up again because the refresh may have moved the node to another row.
        return itemIndex(group, id);
    }
    const auto at = std::lower_bound(node->items.begin(), node->items.end(), *item, &CGroupTreeModel::itemBefore);
    const int position = static_cast<int>(at - node->items.begin());
    beginInsertRows(createIndex(row, 0, nullptr), position, position);
    node->items.insert(at, std::move(*item));
    endInsertRows();
    return createIndex(position, 0, node);
}

// Searches the tree's own nodes only, so it also works once the account has dropped the item.
void CGroupTreeModel::removeItem(const std::string& group, std::uint32_t id)
{
    const QModelIndex index = itemIndex(group, id);
    if (!index.isValid()) {
        return;
    }
    GroupNode* node = groupOf(index);
    beginRemoveRows(index.parent(), index.row(), index.row());
    node->items.erase(node->items.begin() + index.row());
    endRemoveRows();
}

void CGroupTreeModel::removeAllItems(const std::string& group)
{
    const QModelIndex parent = groupIndex(group);
    GroupNode* node = groupOf(parent);
    // An unknown group gives an invalid index and so a null node; an empty one has no rows to
    // announce.
    if (node == nullptr || node->items.empty()) {
        return;
    }
    beginRemoveRows(parent, 0, static_cast<int>(node->items.size()) - 1);
    node->items.clear();
    endRemoveRows();
}

void CGroupTreeModel::refreshItem(const std::string& group, std::uint32_t id)
{
    const QModelIndex index = itemIndex(group, id);
    if (!index.isValid()) {
        return;
    }
    GroupNode* node = groupOf(index);
    ItemNode& item = node->items[static_cast<std::size_t>(index.row())];
    // An item that cannot be found shows as plain and keeps its text.
    const std::optional<ItemNode> fresh = nodeFor(node->name, id);
    // Only a new title can change the item's place, since the order depends on title and id alone.
    const bool retitled = fresh && fresh->title != item.title;
    item.icon = fresh ? fresh->icon : views::itemIcon(nullptr);
    item.done = fresh && fresh->done;
    item.due = fresh ? fresh->due : 0;
    if (retitled) {
        item.title = fresh->title;
    }
    // Sent before the move, while index still names the item's row.
    emit dataChanged(index, index);
    if (retitled) {
        resortItem(index.parent().row(), index.row());
    }
}

// Changes the node alone and leaves the account to the caller. The order does not depend on the
// flag, so no move follows, and only the two roles that show it are announced.
void CGroupTreeModel::setItemDone(const QModelIndex& index, bool done)
{
    if (!isItem(index)) {
        return;
    }
    groupOf(index)->items[static_cast<std::size_t>(index.row())].done = done;
    emit dataChanged(index, index, {Qt::DecorationRole, DoneRole});
}

void CGroupTreeModel::resortItem(int groupRow, int row)
{
    std::vector<ItemNode>& items = m_groups[static_cast<std::size_t>(groupRow)]->items;
    const int destination = sortedDestination(items, row, &CGroupTreeModel::itemBefore);
    if (destination < 0) {
        return;
    }
    const QModelIndex parent = createIndex(groupRow, 0, nullptr);
    // Announcing a move instead of a removal and an insertion lets persistent indexes, and with
    // them a view's selection, follow the node.
    beginMoveRows(parent, row, row, parent, destination);
    moveTo(items, row, destination);
    endMoveRows();
}

void CGroupTreeModel::resortGroup(int row)
{
    const int destination = sortedDestination(m_groups, row, &CGroupTreeModel::groupBefore);
    if (destination < 0) {
        return;
    }
    beginMoveRows({}, row, row, {}, destination);
    // Only the owning pointers change places, so the groups' items and the addresses held in item
    // indexes are unaffected.
    moveTo(m_groups, row, destination);
    endMoveRows();
}

} // namespace quorvalen::gui
