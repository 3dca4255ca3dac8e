#include "gui/views/GroupView.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/model/ToDoAccount.h"
#include "gui/common/CommandActions.h"
#include "gui/views/GroupTreeModel.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

using Part = CGroupTreeDelegate::Part;

CGroupView::CGroupView(model::CToDoAccount& account,
                       model::UserPrompts& /*prompts*/,
                       CommandActions& actions,
                       const Clock& clock,
                       QWidget* parent)
    : QTreeView(parent)
    , m_account(account)
    , m_actions(actions)
    , m_model(new CGroupTreeModel(account, this))
    , m_delegate(new CGroupTreeDelegate(clock, this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true); // what keeps a group of thousands of items quick to expand
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Drops go onto a node, never between two, and the target group shows highlighted instead.
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    header()->setStretchLastSection(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CGroupView::onSelectionChanged);
    connect(m_model, &CGroupTreeModel::groupRenamed, this, [this](const std::string& /*name*/) { refreshRightPane(); });
    connect(m_model, &CGroupTreeModel::itemRenamed, this, [this](const std::string& group, std::uint32_t id) {
        emit itemTitleChanged(group, id);
    });
    connect(m_model, &CGroupTreeModel::itemMoved, this, [this](const std::string& group, std::uint32_t id) {
        selectItem(group, id);
    });
}

CGroupView::~CGroupView()
{
    // The nodes going with the model must not drive a pane that may be gone already.
    m_notify = false;
    m_itemView = nullptr;
}

void CGroupView::setItemView(CItemView* itemView)
{
    m_itemView = itemView;
}

void CGroupView::setMenuRunner(MenuRunner runner)
{
    m_menuRunner = std::move(runner);
}

QModelIndex CGroupView::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

std::string CGroupView::selectedGroup() const
{
    const QModelIndex index = selectedIndex();
    return index.isValid() ? m_model->groupName(index) : std::string();
}

std::string CGroupView::selectedGroupNode() const
{
    const QModelIndex index = selectedIndex();
    return CGroupTreeModel::isGroup(index) ? m_model->groupName(index) : std::string();
}

std::uint32_t CGroupView::selectedItemId() const
{
    return m_model->itemId(selectedIndex());
}

bool CGroupView::groupNodeSelected() const
{
    return CGroupTreeModel::isGroup(selectedIndex());
}

bool CGroupView::selectItem(const std::string& group, std::uint32_t id)
{
    const QModelIndex index = m_model->itemIndex(group, id);
    if (!index.isValid()) {
        return false;
    }
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

void CGroupView::refreshRightPane()
{
    if (m_itemView == nullptr) {
        return;
    }
    if (m_itemView->contentMode() == views::ContentMode::Calendar) {
        m_itemView->showCalendar();
        return;
    }
    const QModelIndex selected = selectedIndex();
    showInRightPane(selected.isValid() ? selected : m_model->index(0, 0));
}

void CGroupView::showInRightPane(const QModelIndex& index)
{
    if (CGroupTreeModel::isGroup(index)) {
        m_itemView->showGroup(m_model->groupName(index));
    } else if (CGroupTreeModel::isItem(index)) {
        m_itemView->showItem(m_model->groupName(index), m_model->itemId(index));
    } else {
        m_itemView->showEmpty();
    }
}

void CGroupView::onSelectionChanged()
{
    if (!m_notify) {
        return;
    }
    m_actions.refresh();
    if (m_itemView == nullptr) {
        return;
    }
    // A pending edit of the preview belongs to the item shown now, not to the one selected next;
    // the preview's focus loss stores it too, but this order must not depend on event timing.
    m_itemView->commitPreview();
    // Search results stay while their items are worked on (a deleted item moves the tree's
    // selection); a choice made in the tree itself leaves them.
    if (m_itemView->searching() && !hasFocus()) {
        return;
    }
    if (m_itemView->contentMode() == views::ContentMode::Calendar) {
        m_itemView->showCalendar();
        return;
    }
    showInRightPane(selectedIndex());
}

void CGroupView::addGroup(const std::string& name)
{
    const QModelIndex index = m_model->addGroup(name);
    if (index.isValid()) {
        expand(index);
    }
    keepASelection();
}

void CGroupView::accountOpened(const model::CToDoAccount& account)
{
    clear();
    // The groups arrive one by one, but the right pane is filled once, for the selection at the end.
    m_notify = false;
    for (const model::CToDoGroup& group : account.groups()) {
        addGroup(group.name());
    }
    m_notify = true;
    m_actions.refresh();
    if (m_itemView != nullptr) {
        refreshRightPane();
    }
}

void CGroupView::accountClosed(const model::CToDoAccount& /*account*/)
{
    clear();
}

void CGroupView::groupAdded(const model::CToDoAccount& /*account*/, const std::string& group)
{
    addGroup(group);
}

void CGroupView::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& group)
{
    m_model->removeGroup(group);
    keepASelection();
}

void CGroupView::groupRenamed(const model::CToDoAccount& /*account*/,
                              const std::string& oldName,
                              const std::string& newName)
{
    m_model->renameGroupNode(oldName, newName);
}

void CGroupView::itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    // Beyond a few items, rebuilding a group's nodes costs less than placing each one.
    constexpr std::size_t ManyItems = 64;
    if (items.size() > ManyItems) {
        std::vector<std::string> groups;
        for (const model::ItemRef& item : items) {
            if (std::find(groups.begin(), groups.end(), item.group) == groups.end()) {
                groups.push_back(item.group);
            }
        }
        for (const std::string& group : groups) {
            const QModelIndex parent = m_model->groupIndex(group);
            const bool first = m_model->rowCount(parent) == 0;
            m_model->reloadGroupItems(group);
            if (first) {
                expand(parent);
            }
        }
        return;
    }
    for (const model::ItemRef& item : items) {
        const QModelIndex parent = m_model->groupIndex(item.group);
        const bool first = m_model->rowCount(parent) == 0;
        const QModelIndex index = m_model->addItem(item.group, item.id);
        // A group shown without children opens with its first item, as groups start out expanded.
        if (index.isValid() && first) {
            expand(parent);
        }
    }
}

void CGroupView::itemsChanged(const model::CToDoAccount& /*account*/, const std::vector<model::ChangedItem>& items)
{
    // Every change but the message and the note's look can change a node's text, icon or circle.
    const model::ItemChanges shown = model::ItemChange::Title | model::ItemChange::Done | model::ItemChange::Reminder
                                     | model::ItemChange::Priority | model::ItemChange::Note
                                     | model::ItemChange::QuickList;
    for (const model::ChangedItem& changed : items) {
        if (changed.what.any(shown)) {
            m_model->refreshItem(changed.item.group, changed.item.id);
        }
    }
}

void CGroupView::itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items)
{
    // An emptied group goes in one step rather than node by node; a batch comes group by group, so
    // the group is looked up only when it changes.
    const std::string* group = nullptr;
    bool emptied = false;
    for (const model::ItemRef& item : items) {
        if (group == nullptr || item.group != *group) {
            group = &item.group;
            const model::CToDoGroup* stored = account.group(item.group);
            emptied = stored != nullptr && stored->size() == 0;
            if (emptied) {
                m_model->removeAllItems(item.group);
            }
        }
        if (!emptied) {
            m_model->removeItem(item.group, item.id);
        }
    }
}

void CGroupView::keepASelection()
{
    // The right pane shows the first group when nothing is selected; selecting it says so and
    // gives the group commands their target.
    if (!selectionModel()->hasSelection() && m_model->rowCount() > 0) {
        setCurrentIndex(m_model->index(0, 0));
    }
}

void CGroupView::clear()
{
    // The disappearing nodes must not drive the right pane.
    m_notify = false;
    m_model->clear();
    m_notify = true;
}

void CGroupView::selectGroup(const std::string& name)
{
    const QModelIndex index = m_model->groupIndex(name);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    }
}

Part CGroupView::partAt(const QPoint& pos, QModelIndex& index) const
{
    index = indexAt(pos);
    if (!index.isValid()) {
        return Part::None;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->hitPart(option, index, pos);
}

void CGroupView::toggleDone(const QModelIndex& index)
{
    const std::string group = m_model->groupName(index);
    const std::uint32_t id = m_model->itemId(index);
    const bool done = !index.data(CGroupTreeModel::DoneRole).toBool();
    // The circle switches at once; the account then stores the flag (and may ask about the
    // reminder) without touching the tree again.
    m_model->setItemDone(index, done);
    if (!m_account.setDone(group, id, done)) {
        m_model->refreshItem(group, id);
    }
}

void CGroupView::mousePressEvent(QMouseEvent* event)
{
    m_consumingPress = false;
    if (event->button() == Qt::RightButton) {
        // No selection by the right button: the context menu selects its target itself.
        event->accept();
        return;
    }
    // A click below the last node keeps the selection, as file managers' trees do: the commands
    // that add to "the selected group" always have one while the account has groups.
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        m_consumingPress = true;
        event->accept();
        return;
    }
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), index);
    if (event->button() == Qt::LeftButton && CGroupTreeModel::isItem(index)) {
        if (part == Part::Circle) {
            m_consumingPress = true;
            event->accept();
            toggleDone(index);
            return;
        }
        model::CToDoItem item;
        const std::string group = m_model->groupName(index);
        const std::uint32_t id = m_model->itemId(index);
        if (part == Part::Icon && m_account.getItem(group, id, item) && item.noteShown) {
            emit noteFlashRequested(group, id);
        }
    }
    QTreeView::mousePressEvent(event);
}

void CGroupView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_consumingPress) {
        m_consumingPress = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CGroupView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_consumingPress) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void CGroupView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), index);
    if (event->button() == Qt::LeftButton && part == Part::Circle && CGroupTreeModel::isItem(index)) {
        // The second press of the pair has toggled already; the double click itself does nothing.
        m_consumingPress = true;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || index != selectedIndex() || !handleDoubleClick(index, part, event)) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
}

bool CGroupView::handleDoubleClick(const QModelIndex& index, Part part, QMouseEvent* event)
{
    if (CGroupTreeModel::isGroup(index) && part == Part::Label) {
        // No expand or collapse, and no rename from the first click's delayed edit.
        edit(index, QAbstractItemView::DoubleClicked, event);
        m_consumingPress = true;
        m_actions.trigger(cmd::AddItem);
        return true;
    }
    if (CGroupTreeModel::isItem(index) && (part == Part::Icon || part == Part::Label)) {
        edit(index, QAbstractItemView::DoubleClicked, event);
        m_consumingPress = true;
        const std::string group = m_model->groupName(index);
        const std::uint32_t id = m_model->itemId(index);
        model::CToDoItem item;
        if (m_account.getItem(group, id, item)) {
            m_account.setNoteVisibility(group, id, !item.noteShown);
        }
        return true;
    }
    return false;
}

void CGroupView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex selected = selectedIndex();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && selected.isValid()) {
        m_actions.trigger(CGroupTreeModel::isGroup(selected) ? cmd::RemoveGroup : cmd::RemoveItems);
        event->accept();
        return;
    }
    // Space ticks an item off, as in most to-do programs.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && CGroupTreeModel::isItem(selected)
        && state() != QAbstractItemView::EditingState) {
        toggleDone(selected);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F2 && selected.isValid() && state() != QAbstractItemView::EditingState) {
        edit(selected);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool CGroupView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTreeView::edit(index, trigger, event);
    if (editing) {
        m_edits.began(index);
    }
    return editing;
}

void CGroupView::commitData(QWidget* editor)
{
    if (!m_edits.commit(editor)) {
        QTreeView::commitData(editor);
    }
}

void CGroupView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!m_edits.keepOpen(editor)) {
        QTreeView::closeEditor(editor, hint);
    }
}

} // namespace quorvalen::gui
