#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QTreeView>

#include "core/model/AccountListener.h"
#include "core/model/AccountPorts.h"
#include "gui/views/GroupTreeDelegate.h"
#include "gui/views/RefusableEdits.h"

class QMenu;

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CGroupTreeModel;
class CItemView;
class CommandActions;

// The left pane of the main window: the open account's groups with their items below them. Its
// selection decides what the right pane shows; it renames in place, marks items done by their
// circle, toggles notes by double click, opens context menus and moves items by drag and drop.
// It follows the account's changes by listening to it.
class CGroupView final
    : public QTreeView
    , public model::AccountListener
{
    Q_OBJECT

public:
    using QTreeView::edit; // the one-argument form stays public beside the override below
    // Opens a built context menu at a global position; tests replace the modal exec.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    // The questions of its commands are asked by their handlers, so prompts is not kept.
    CGroupView(model::CToDoAccount& account,
               model::UserPrompts& prompts,
               CommandActions& actions,
               const Clock& clock,
               QWidget* parent = nullptr);
    ~CGroupView() override;

    void setItemView(CItemView* itemView);
    void setMenuRunner(MenuRunner runner);

    // The group of the selected node, a group node or an item node; empty when nothing is selected.
    [[nodiscard]] std::string selectedGroup() const;
    // The selected group node's group; empty when an item node or nothing is selected.
    [[nodiscard]] std::string selectedGroupNode() const;
    // The selected item node's id; 0 when a group node or nothing is selected.
    [[nodiscard]] std::uint32_t selectedItemId() const;
    [[nodiscard]] bool groupNodeSelected() const;
    bool selectItem(const std::string& group, std::uint32_t id);
    // The right pane shows what the selected node (or, with none, the first group) stands for.
    void refreshRightPane();
    [[nodiscard]] CGroupTreeModel& treeModel() { return *m_model; }

    void selectGroup(const std::string& name);

    // model::AccountListener
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupAdded(const model::CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

signals:
    // A left press on the icon of an item whose note is open: the note should flash and come up.
    void noteFlashRequested(const std::string& group, std::uint32_t id);
    // An item's title changed in the tree; its open note shows the title too.
    void itemTitleChanged(const std::string& group, std::uint32_t id);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addGroup(const std::string& name);
    void clear();
    void keepASelection();
    [[nodiscard]] QModelIndex selectedIndex() const;
    [[nodiscard]] CGroupTreeDelegate::Part partAt(const QPoint& pos, QModelIndex& index) const;
    void onSelectionChanged();
    void showInRightPane(const QModelIndex& index);
    void toggleDone(const QModelIndex& index);
    bool handleDoubleClick(const QModelIndex& index, CGroupTreeDelegate::Part part, QMouseEvent* event);
    void openContextMenu(const QModelIndex& target, const QPoint& globalPos);
    void fillGroupMenu(QMenu& menu);
    void fillItemMenu(QMenu& menu);
    void fillAccountMenu(QMenu& menu);
    void setDropTarget(const QModelIndex& index);

    model::CToDoAccount& m_account;
    CommandActions& m_actions;
    CGroupTreeModel* m_model;
    CGroupTreeDelegate* m_delegate;
    CItemView* m_itemView = nullptr;
    MenuRunner m_menuRunner;
    RefusableEdits m_edits{*this};
    bool m_notify = true;          // off while every node goes
    bool m_consumingPress = false; // a press on a done circle: its release and moves are eaten too
};

} // namespace quorvalen::gui
