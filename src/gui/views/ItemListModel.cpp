/*
 * Feeds the list view from copied records through an index vector. The records and their group
 * names stay in the order they came in, while sorting and taking rows off the screen change just
 * m_order, so a row number has to be turned into a record number before m_items or m_groups is
 * read. A fill sets all three vectors together; later sorts, updates and removals tell the view
 * through the matching model signals. Painting pulls text, icon and state roles out of data(), and
 * an in-place edit leaves through the rename handler.
 */
#include "gui/views/ItemListModel.h"

#include <algorithm>
#include <numeric>

#include "core/base/Text.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/views/ShownText.h"

namespace quorvalen::gui {

ItemListModel::ItemListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_doneIcon(doneCircle(true))
{
    // Painted once: the list asks for an icon with every row it paints.
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        // The position in m_icons is the enum value, and data() casts the same way back, so the
        // two must stay in step.
        m_icons[i] = itemIcon(static_cast<views::ItemIcon>(i));
    }
}

void ItemListModel::setRows(std::vector<model::CToDoItem> items,
                            std::vector<std::string> groups,
                            views::ListColumn column)
{
    beginResetModel();
    // Must run before items is moved from. A short list of groups is padded with empty names and a
    // long one is cut, so each record has a group entry.
    groups.resize(items.size());
    m_items = std::move(items);
    m_groups = std::move(groups);
    m_order.resize(m_items.size());
    // Starts from the plain order 0, 1, 2 and so on, which puts every new record on screen before
    // the sort.
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    sortOrder(column);
    endResetModel();
}

void ItemListModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_groups.clear();
    m_order.clear();
    endResetModel();
}

void ItemListModel::sortOrder(views::ListColumn column)
{
    // Stable, so rows that listRowBefore() puts in neither order keep their present sequence:
    // insertion order after a fill, the former sort order after sortBy().
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        return views::listRowBefore(column, m_items[a], m_items[b]);
    });
}

void ItemListModel::sortBy(views::ListColumn column)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The view's selection and current row are persistent indexes, which must be moved to the new
    // rows between the two layout signals. Their record numbers are noted first, because record()
    // reads the order that the sort is about to change.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> records;
    records.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        records.push_back(record(index.row()));
    }
    sortOrder(column);
    // The inverse of m_order. With three records and m_order {2, 0} it becomes {1, -1, 0}: record
    // 1 is off the screen and keeps -1.
    std::vector<int> rowOfRecord(m_items.size(), -1);
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        rowOfRecord[m_order[row]] = static_cast<int>(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.push_back(index(rowOfRecord[records[static_cast<std::size_t>(i)]], before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ItemListModel::rowOf(const std::string& group, std::uint32_t id) const
{
    // Searches the rows on screen, so a record taken off the view gives -1 although it is still
    // stored. The id is compared together with the group, since one list can mix groups.
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        const std::size_t r = m_order[row];
        if (m_items[r].id == id && equalsNoCase(m_groups[r], group)) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void ItemListModel::setItem(int row, const model::CToDoItem& item)
{
    // The row keeps its place even when the new record would sort elsewhere; the next sort moves
    // it.
    m_items[record(row)] = item;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ItemListModel::removeRowsFromView(std::vector<int> rows)
{
    // Going from the highest row down keeps the numbers of rows still to be removed valid, and
    // duplicates would break the test for neighbours. Rows {2, 5, 3, 3} become {5, 3, 2}, which
    // removes row 5 and then rows 2 to 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // One removal per run of neighbouring rows, so a large selection goes in few steps.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] - 1) {
            ++j;
        }
        const int first = rows[j];
        const int last = rows[i];
        beginRemoveRows({}, first, last);
        m_order.erase(m_order.begin() + first, m_order.begin() + last + 1);
        endRemoveRows();
        i = j + 1;
    }
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children; answering otherwise would make the tree
    // view show the table again below each row.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ItemListModel::text(const model::CToDoItem& item, int column) const
{
    switch (static_cast<views::ListColumn>(column)) {
    case views::ListColumn::Name:
        return toQString(item.title);
    case views::ListColumn::Message:
        return toQString(views::listMessageText(item.message));
    case views::ListColumn::Date:
        return toQString(views::listDateText(item));
    case views::ListColumn::Priority:
        return toQString(model::priorityText(item.priority));
    }
    return {};
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    // Also turns away rows past the end, so item() below can index without a check of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const model::CToDoItem& shown = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shownLine(text(shown, index.column()));
    case Qt::EditRole:
        // The editor gets the text without the shownLine() step, so a rename starts from the title
        // and not from its display form.
        return text(shown, index.column());
    case Qt::DecorationRole:
        if (index.column() == 0) {
            return shown.done ? m_doneIcon : m_icons[static_cast<std::size_t>(views::itemIcon(&shown))];
        }
        return {};
    case DoneRole:
        return shown.done;
    case DueTimeRole:
        return QVariant::fromValue<qint64>(shown.reminder.dueTime);
    default:
        return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::array<QString, ColumnCount> Titles = {
        QStringLiteral("Name"), QStringLiteral("Message"), QStringLiteral("Date"), QStringLiteral("Priority")};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Titles[static_cast<std::size_t>(section)];
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_editable && index.column() == 0) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

bool ItemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != 0 || !index.isValid() || !m_rename) {
        return false;
    }
    // The handler stores the title and puts the stored record into the row; the edit itself
    // is not taken as the row's text.
    return m_rename(index.row(), value.toString());
}

} // namespace quorvalen::gui
