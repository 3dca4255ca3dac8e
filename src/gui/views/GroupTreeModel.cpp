/*
 * Presents an account to a view as a tree of one column and two levels, groups and their items,
 * with renaming and drag and drop. An item's index carries a pointer to its group's node, while a
 * group's index carries null; this is how the two are told apart and how a parent is found.
 * Renames and drops go to the account and leave the nodes untouched here, since those follow the
 * account's announcements. Signals then tell the view's side the name or id under which the result
 * can be found.
 */
#include "gui/views/GroupTreeModel.h"

#include <algorithm>

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUuid>

#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/views/GroupTreeDelegate.h"
#include "gui/views/ShownText.h"

namespace quorvalen::gui {

namespace {

constexpr QLatin1String ItemMimeType("application/x-quorvalen-tree-item");
constexpr QLatin1String TextMimeType("text/plain");

// The decoration of an item node, painted once for each screen scale.
QIcon circleAndIcon(const QIcon& circle, const QIcon& icon)
{
    constexpr int Size = 16;
    QIcon both;
    for (const int scale : {1, 2}) {
        // Gives 36 x 16 pixels at scale 1 and 72 x 32 at scale 2. As the pixel ratio is set before
        // painting starts, the rectangles below are in the same 36 x 16 units for both.
        QPixmap pixmap(QSize(2 * Size + CGroupTreeDelegate::CircleGap, Size) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        circle.paint(&painter, QRect(0, 0, Size, Size));
        icon.paint(&painter, QRect(Size + CGroupTreeDelegate::CircleGap, 0, Size, Size));
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        both.addPixmap(pixmap);
    }
    return both;
}

// Built with an explicit length, so a zero byte in the text does not cut it short.
QByteArray bytesOf(const std::string& text)
{
    return {text.data(), static_cast<qsizetype>(text.size())};
}

} // namespace

// The drag token is a new random value for each model, by which draggedItem recognises the model's
// own drags.
CGroupTreeModel::CGroupTreeModel(model::CToDoAccount& account, QObject* parent)
    : QAbstractItemModel(parent)
    , m_account(account)
    , m_groupIcon(itemIcon(views::ItemIcon::Group))
    , m_dragToken(QUuid::createUuid().toByteArray())
{
    // Uses the position in the table as the icon's enumerator, so those values must run from 0
    // without gaps. In each pair the first icon is for an open item and the second for a done one,
    // as data expects.
    for (std::size_t i = 0; i < m_itemIcons.size(); ++i) {
        const QIcon icon = itemIcon(static_cast<views::ItemIcon>(i));
        m_itemIcons[i] = {circleAndIcon(doneCircle(false), icon), circleAndIcon(doneCircle(true), icon)};
    }
}

CGroupTreeModel::~CGroupTreeModel() = default;

// A row out of range, another column or an item as parent gives an invalid index. Item indexes
// hold the address of the group's node and not its row, so the address still fits when groups
// change places.
QModelIndex CGroupTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        return row < static_cast<int>(m_groups.size()) ? createIndex(row, 0, nullptr) : QModelIndex();
    }
    if (!isGroup(parent)) {
        return {};
    }
    GroupNode* group = m_groups[static_cast<std::size_t>(parent.row())].get();
    return row < static_cast<int>(group->items.size()) ? createIndex(row, 0, group) : QModelIndex();
}

QModelIndex CGroupTreeModel::parent(const QModelIndex& child) const
{
    if (!isItem(child)) {
        return {};
    }
    // The group's row is looked up anew each time, as it may have changed since the index was
    // made. A group that is not found gives no parent.
    const int row = groupRow(static_cast<const GroupNode*>(child.internalPointer()));
    return row < 0 ? QModelIndex() : createIndex(row, 0, nullptr);
}

int CGroupTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return static_cast<int>(m_groups.size());
    }
    if (parent.column() != 0 || !isGroup(parent)) {
        return 0;
    }
    return static_cast<int>(m_groups[static_cast<std::size_t>(parent.row())]->items.size());
}

int CGroupTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

// An empty group has no children to report, so the view offers nothing to expand.
bool CGroupTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant CGroupTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (isGroup(index)) {
        const GroupNode& group = *m_groups[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return group.text;
        case Qt::DecorationRole:
            return m_groupIcon;
        default:
            return {};
        }
    }
    const ItemNode& item = groupOf(index)->items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return shownLine(item.title);
    // The editor gets the title itself, not the form made for display, so a rename starts from
    // what is stored.
    case Qt::EditRole:
        return item.title;
    case Qt::DecorationRole:
        return m_itemIcons[static_cast<std::size_t>(item.icon)][item.done ? 1 : 0];
    case DoneRole:
        return item.done;
    case DueTimeRole:
        return QVariant::fromValue<qint64>(item.due);
    default:
        return {};
    }
}

// A rename to the present text counts as a success, but it emits no signal and leaves the account
// unchanged.
bool CGroupTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const QString text = value.toString();
    return isGroup(index) ? renameGroup(index.row(), text) : renameItem(index, text);
}

bool CGroupTreeModel::renameGroup(int row, const QString& text)
{
    GroupNode& group = *m_groups[static_cast<std::size_t>(row)];
    const std::string newName = toStdString(text);
    // An unchanged label is no rename: the account would rewrite the group file for nothing.
    if (newName == group.name) {
        return true;
    }
    if (!m_account.renameGroup(group.name, newName)) {
        return false;
    }
    // The node was renamed when the account announced it.
    const model::CToDoGroup* renamed = m_account.group(newName);
    // The signal carries the name as the account holds it; the typed one stands in if the group is
    // not found.
    emit groupRenamed(renamed != nullptr ? renamed->name() : newName);
    return true;
}

bool CGroupTreeModel::renameItem(const QModelIndex& index, const QString& text)
{
    GroupNode* group = groupOf(index);
    ItemNode& node = group->items[static_cast<std::size_t>(index.row())];
    std::string title = toStdString(text);
    model::CToDoItem stored;
    // Copies, because setTitle can make the account announce the change, and the nodes may then be
    // re-sorted under the references above.
    const std::string groupName = group->name;
    const std::uint32_t id = node.id;
    // The node takes the new title, and its new place, when the account announces the change.
    if (!m_account.getItem(groupName, id, stored)) {
        return false;
    }
    // Compared with the account's title rather than the node's, so the account decides what counts
    // as unchanged.
    if (stored.title == title) {
        return true;
    }
    if (!m_account.setTitle(groupName, id, std::move(title))) {
        return false;
    }
    emit itemRenamed(groupName, id);
    return true;
}

// Groups take drops and items can be dragged, so a drag goes from an item to a group. Both kinds
// can be renamed in place.
Qt::ItemFlags CGroupTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags common = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (isGroup(index)) {
        return common | Qt::ItemIsDropEnabled;
    }
    return common | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList CGroupTreeModel::mimeTypes() const
{
    return {ItemMimeType, TextMimeType};
}

// Takes the first item among the indexes and passes over groups. With no item, or one the account
// no longer has, the null result means that the view starts no drag. The caller owns the returned
// object.
QMimeData* CGroupTreeModel::mimeData(const QModelIndexList& indexes) const
{
    const auto dragged = std::find_if(indexes.begin(), indexes.end(), &CGroupTreeModel::isItem);
    if (dragged == indexes.end()) {
        return nullptr;
    }
    const GroupNode* group = groupOf(*dragged);
    const std::uint32_t id = itemId(*dragged);
    model::CToDoItem item;
    if (!m_account.getItem(group->name, id, item)) {
        return nullptr;
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // draggedItem reads these three fields back in the same order and types, so both must change
    // together. The message goes along as plain text for other programs.
    stream << m_dragToken << bytesOf(group->name) << quint32{id};
    auto* data = new QMimeData;
    data->setData(ItemMimeType, payload);
    data->setText(toQString(item.message));
    return data;
}

std::optional<model::ItemRef> CGroupTreeModel::draggedItem(const QMimeData* data) const
{
    if (data == nullptr || !data->hasFormat(ItemMimeType)) {
        return std::nullopt;
    }
    QDataStream stream(data->data(ItemMimeType));
    QByteArray token;
    QByteArray group;
    quint32 id = 0;
    stream >> token >> group >> id;
    // A payload from another model or another run carries a different token and is refused, since
    // its group and id need not mean the same item here. A truncated payload fails on the stream's
    // status, and 0 is no item's id.
    if (stream.status() != QDataStream::Ok || token != m_dragToken || id == 0) {
        return std::nullopt;
    }
    return model::ItemRef{group.toStdString(), id};
}

// Qt passes row -1 for a drop on the node itself and 0 or more for a place among its children.
bool CGroupTreeModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction /*action*/, int row, int /*column*/, const QModelIndex& parent) const
{
    // Only onto a group node itself, never between nodes.
    return row < 0 && isGroup(parent) && draggedItem(data).has_value();
}

bool CGroupTreeModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // Has a value, because canDropMimeData has just decoded the same payload.
    const std::optional<model::ItemRef> source = draggedItem(data);
    const std::string target = groupName(parent);
    // Onto its own group an item stays where it is; a copy-and-delete would only renumber it.
    if (equalsNoCase(source->group, target)) {
        return false;
    }
    return moveItem(*source, target);
}

// The item is fetched first, since it may have gone while the drag was under way. In its new group
// it has the id that the account returns, so the old reference is of no use afterwards; an id of 0
// means the move failed.
bool CGroupTreeModel::moveItem(const model::ItemRef& source, const std::string& target)
{
    model::CToDoItem item;
    if (!m_account.getItem(source.group, source.id, item)) {
        return false;
    }
    const std::uint32_t newId = m_account.moveItem(source.group, source.id, target, item);
    if (newId == 0) {
        return false;
    }
    emit itemMoved(m_account.group(target)->name(), newId);
    return true;
}

Qt::DropActions CGroupTreeModel::supportedDragActions() const
{
    // Copy too, so that text editors that only take copies accept the message.
    return Qt::MoveAction | Qt::CopyAction;
}

// A drop offered as a copy also moves the item, because the action plays no part in dropMimeData's
// choice.
Qt::DropActions CGroupTreeModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

} // namespace quorvalen::gui
