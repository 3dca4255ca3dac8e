#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>

#include "core/model/ToDoItem.h"
#include "core/views/ItemDisplay.h"

namespace quorvalen::gui {

// The rows of an item list: copies of item records with their group names, in insertion order,
// shown through a permutation that holds the sort order and the rows still on screen.
class ItemListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 4;
    // Whether the row's item is done (a bool), for the delegate that shows done rows.
    static constexpr int DoneRole = Qt::UserRole + 1;
    // The row's due time (seconds, 0 for none), for the delegate that shows overdue rows.
    static constexpr int DueTimeRole = Qt::UserRole + 2;
    // Called with a row and its new title when an in-place edit ends; the handler stores it and
    // answers false when the title was refused.
    using RenameHandler = std::function<bool(int row, const QString& title)>;

    explicit ItemListModel(QObject* parent = nullptr);

    // Replaces all rows, sorted by the column.
    void setRows(std::vector<model::CToDoItem> items, std::vector<std::string> groups, views::ListColumn column);
    void clear();
    void sortBy(views::ListColumn column);

    [[nodiscard]] const model::CToDoItem& item(int row) const { return m_items[record(row)]; }
    [[nodiscard]] const std::string& group(int row) const { return m_groups[record(row)]; }
    // The row showing an item (group names ignoring case), or -1.
    [[nodiscard]] int rowOf(const std::string& group, std::uint32_t id) const;
    // Replaces a row's record and repaints it.
    void setItem(int row, const model::CToDoItem& item);
    // Takes rows off the screen, last first; their records stay until the next fill.
    void removeRowsFromView(std::vector<int> rows);

    void setEditable(bool editable) { m_editable = editable; }
    void setRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    [[nodiscard]] std::size_t record(int row) const { return m_order[static_cast<std::size_t>(row)]; }
    void sortOrder(views::ListColumn column);
    [[nodiscard]] QString text(const model::CToDoItem& item, int column) const;

    std::vector<model::CToDoItem> m_items;
    std::vector<std::string> m_groups;
    std::vector<std::size_t> m_order; // on-screen row -> record
    std::array<QIcon, 7> m_icons;
    QIcon m_doneIcon;
    bool m_editable = false;
    RenameHandler m_rename;
};

} // namespace quorvalen::gui
