// The group tree's context menus and its drag and drop.

#include <initializer_list>
#include <string_view>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include "gui/common/CommandActions.h"
#include "gui/common/CommandTable.h"
#include "gui/views/GroupTreeModel.h"
#include "gui/views/GroupView.h"

namespace quorvalen::gui {

namespace {

// A context-menu entry: the command and the text this menu gives it; None is a separator.
struct Entry
{
    // When this is None, text is not read and stays empty.
    cmd::Id id;
    // A view, not a copy: the menu fillers pass string literals, which outlive the call.
    std::string_view text;
};

// Appends in list order after whatever the menu already holds, so one menu can be filled by
// several calls, as fillItemMenu does.
void addEntries(CommandActions& actions, QMenu& menu, std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        // Handled before the lookup, so None never reaches addEntry.
        if (entry.id == cmd::None) {
            menu.addSeparator();
            continue;
        }
        // Where the main menu names the command the same way, the menu shows the command itself.
        const CommandInfo* info = findCommand(entry.id);
        // An id that findCommand does not know counts as having its own text; the null test comes
        // first because info is read right after it.
        const bool ownText = info == nullptr || info->text != entry.text;
        actions.addEntry(&menu,
                         entry.id,
                         ownText ? QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size()))
                                 : QString());
    }
}

} // namespace

void CGroupView::fillGroupMenu(QMenu& menu)
{
    addEntries(m_actions,
               menu,
               {{cmd::AddGroup, "&Add Group...\tCtrl+G"},
                {cmd::RemoveGroup, "&Remove Group\tCtrl+R"},
                {cmd::None, {}},
                {cmd::ShowGroupNotes, "&Show Group Notes"},
                {cmd::HideGroupNotes, "&Hide Group Notes"},
                {cmd::DeleteAllItemsInGroup, "&Delete All Items In Group"}});
}

// Filled in three steps, since entries only append: the submenu has to be added between the note
// entries and the delete entry to appear there.
void CGroupView::fillItemMenu(QMenu& menu)
{
    addEntries(m_actions,
               menu,
               {{cmd::AddToQuickList, "Add to &Quick List"},
                {cmd::RemoveFromQuickList, "Re&move From Quick List"},
                {cmd::None, {}},
                {cmd::ShowNote, "&Show Note"},
                {cmd::HideNote, "&Hide Note"},
                {cmd::None, {}}});
    // The submenu belongs to menu and is deleted with it.
    QMenu* sendTo = menu.addMenu(QStringLiteral("S&end To"));
    addEntries(
        m_actions, *sendTo, {{cmd::MailRecipient, "&Mail Recipient"}, {cmd::SendToComputers, "&Computer(s)..."}});
    addEntries(
        m_actions, menu, {{cmd::RemoveItems, "&Delete Item"}, {cmd::None, {}}, {cmd::Properties, "P&roperties..."}});
}

void CGroupView::fillAccountMenu(QMenu& menu)
{
    addEntries(m_actions,
               menu,
               {{cmd::AccountNew, "&New Account...\tCtrl+N"},
                {cmd::AccountOpen, "&Open Account...\tCtrl+O"},
                {cmd::AccountSave, "&Save Account\tCtrl+S"},
                {cmd::None, {}},
                {cmd::Preferences, "P&references..."}});
}

// A keyboard request uses the selected node and the viewport's top left corner; a mouse request
// uses the node part under the pointer. A click that hits no part leaves target invalid, which
// leads to the account menu.
void CGroupView::contextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex target;
    QPoint globalPos = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        target = selectedIndex();
        globalPos = viewport()->mapToGlobal(QPoint(0, 0));
    } else {
        QModelIndex hit;
        if (partAt(event->pos(), hit) != CGroupTreeDelegate::Part::None) {
            target = hit;
        }
    }
    // The selection moves to the clicked node before the menu is built, so commands that ask for
    // the selected group or item get the one that was clicked. A click on empty space leaves the
    // selection as it was.
    if (target.isValid() && target != selectedIndex()) {
        setCurrentIndex(target);
    }
    openContextMenu(target, globalPos);
    event->accept();
}

// The menu lives on the stack, so a runner must be finished with it when it returns.
void CGroupView::openContextMenu(const QModelIndex& target, const QPoint& globalPos)
{
    QMenu menu(this);
    if (CGroupTreeModel::isGroup(target)) {
        fillGroupMenu(menu);
    } else if (CGroupTreeModel::isItem(target)) {
        fillItemMenu(menu);
    } else {
        fillAccountMenu(menu);
    }
    // Comes after the entries are added and the selection is settled, directly before the menu is
    // shown.
    m_actions.refresh();
    if (m_menuRunner) {
        m_menuRunner(menu, globalPos);
    } else {
        menu.exec(globalPos);
    }
}

// Only item nodes can be dragged; for a group node or no current node the drag never starts.
void CGroupView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndex index = currentIndex();
    if (!CGroupTreeModel::isItem(index)) {
        return;
    }
    QMimeData* payload = m_model->mimeData({index});
    // Checked before the QDrag exists, so giving up here leaves nothing to free; afterwards the
    // drag owns the payload.
    if (payload == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    // The drag image is the node as it looks selected, as wide as its circle, icon and title.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect rect = visualRect(index);
    // With a row 400 wide and a node that needs 180, the image is 180 wide.
    const QSize size(std::min(rect.width(), m_delegate->sizeHint(option, index).width()), rect.height());
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels: 180 x 20 at a ratio of 1.5 gives 270 x 30. The ratio
    // is set before painting so that the delegate can go on drawing in logical units.
    QPixmap image((QSizeF(size) * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter painter(&image);
        option.rect = QRect(QPoint(0, 0), size);
        option.state |= QStyle::State_Selected | QStyle::State_Active;
        m_delegate->paint(&painter, option, index);
    }
    drag->setPixmap(image);
    // The pointer's offset within the row: pointer at (60, 45) and row corner at (20, 40) give
    // (40, 5), so the image stays where it was grabbed.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    // Moving within the tree is done by the drop itself; nothing is removed here afterwards.
    drag->exec(supportedActions, Qt::MoveAction);
}

void CGroupView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event); // scrolling and opening groups while hovering
    const QModelIndex target = indexAt(event->position().toPoint());
    // The base class has already judged the event; this verdict replaces it, so only a group node
    // that the model agrees to is a target. Row -1 asks about dropping onto the group, not between
    // its children.
    if (CGroupTreeModel::isGroup(target)
        && m_model->canDropMimeData(event->mimeData(), Qt::MoveAction, -1, 0, target)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        setDropTarget(target);
    } else {
        event->ignore();
        setDropTarget({});
    }
}

void CGroupView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget({});
    QTreeView::dragLeaveEvent(event);
}

void CGroupView::dropEvent(QDropEvent* event)
{
    setDropTarget({});
    // When the data carries an item of the tree, the action is set to a move before the base class
    // passes the drop to the model.
    if (m_model->draggedItem(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
    }
    QTreeView::dropEvent(event);
}

void CGroupView::setDropTarget(const QModelIndex& index)
{
    // Copied before the delegate is changed, because the old target must be repainted too. Drag
    // moves arrive in quick succession, so an unchanged target returns early and at most two nodes
    // are repainted. An invalid index clears the mark.
    const QModelIndex previous = m_delegate->dropTarget();
    if (previous == index) {
        return;
    }
    m_delegate->setDropTarget(index);
    if (previous.isValid()) {
        update(previous);
    }
    if (index.isValid()) {
        update(index);
    }
}

} // namespace quorvalen::gui
