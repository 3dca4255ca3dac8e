#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QTreeView>

#include "core/base/Clock.h"
#include "core/model/AccountPorts.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"
#include "gui/views/RefusableEdits.h"

namespace quorvalen::gui {

class ItemListModel;

// The list of item rows of the right pane and of the finder windows: four sorted columns,
// in-place renaming, notes toggled by double click, and the row actions of its context menu.
// Rows are copies of records, so a list can show items of several groups.
class CItemListCtrl final : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::edit; // the one-argument form stays public beside the override below
    CItemListCtrl(model::CToDoAccount& account,
                  model::UserPrompts& prompts,
                  const Clock& clock,
                  QWidget* parent = nullptr);

    // Every show replaces all rows and sorts them by the sort column.
    void showGroup(const model::CToDoGroup& group);
    // groups runs parallel to items.
    void showItems(std::vector<model::CToDoItem> items, std::vector<std::string> groups);
    void clearRows();
    // Reads the item again into its row (group compared ignoring case); a row whose item is
    // gone is left as it is.
    void refreshRow(const std::string& group, std::uint32_t id);

    // 0 Name, 1 Message, 2 Date, 3 Priority; other values are ignored. Always ascending.
    void sortBy(int column);
    [[nodiscard]] int sortColumn() const;

    // Selections, in row order.
    [[nodiscard]] std::vector<std::uint32_t> selectedItemIds() const;
    [[nodiscard]] std::vector<model::ItemRef> selectedRefs() const;
    [[nodiscard]] std::vector<model::CToDoItem> selectedRecords() const;
    [[nodiscard]] int selectedCount() const;
    // Every row on screen, in row order, with its group (Print All).
    [[nodiscard]] int rowCountShown() const;
    [[nodiscard]] std::vector<model::ItemRef> shownRefs() const;

    // Selects the rows of these items that are shown (the others are left out).
    void selectRefs(const std::vector<model::ItemRef>& refs);
    // Takes the selected rows off the screen; the account is not touched.
    void removeSelectedRows();

    void setContextMenuEnabled(bool enabled) { m_contextMenuEnabled = enabled; }
    void setRemoveAfterAction(bool remove) { m_removeAfterAction = remove; }
    void setLabelsEditable(bool editable);
    // Sizes the columns to the rows: the Name column at most to a cap, the Message column to the
    // rest of the width; a column the user has sized keeps that width. Windows that resize the
    // list as a whole call it again.
    void fitColumns();

    // The row actions of the context menu, on the selected rows.
    void removeItems();
    void markItemsComplete();
    void postponeOneDay();
    void addToQuickList();
    void removeFromQuickList();
    // Space: the selected items become done, or not done when all of them are.
    void toggleDone();
    // With exactly one selected row, asks for its properties sheet.

    // Enable rules of those actions.
    [[nodiscard]] bool anySelected() const;
    [[nodiscard]] bool anySelectedNotDone() const;
    [[nodiscard]] bool anySelectedDated() const;
    [[nodiscard]] bool anySelectedNotInQuickList() const;
    [[nodiscard]] bool anySelectedInQuickList() const;

signals:
    // The owner opens the list's context menu there, with this list as the context list.
    void contextMenuRequested(QPoint globalPos);
    void itemRenamed(std::string group, std::uint32_t id);
    // An action changed items.
    void rowsChanged();
    // A header click chose another sort column (the owner stores it).
    void sortColumnChanged(int column);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setInQuickList(bool inList);
    void fillMessageColumn();
    [[nodiscard]] int contentWidth(int column) const;
    // At most a fixed width, and less in a window too narrow for all columns.
    [[nodiscard]] int nameColumnCap() const;
    void onSectionResized(int column);
    void onHeaderClicked(int column);
    bool onRename(int row, const QString& title);
    [[nodiscard]] std::vector<int> selectedRows() const;
    // Shows the no-selection message when nothing is selected.
    bool requireSelection();
    void deselect(const model::ItemRef& ref);
    template <typename Predicate>
    [[nodiscard]] bool anySelectedWhere(Predicate predicate) const;

    model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    const Clock& m_clock;
    ItemListModel* m_model;
    RefusableEdits m_edits{*this};
    int m_sortColumn = 0;
    std::array<std::optional<int>, 4> m_userWidths; // per column, once the user has sized it
    bool m_fitting = false;                         // widths set now are the list's own
    bool m_contextMenuEnabled = true;
    bool m_removeAfterAction = true;
    bool m_labelsEditable = false;
};

} // namespace quorvalen::gui
