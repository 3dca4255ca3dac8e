#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QIcon>

#include "core/model/QuickList.h"
#include "core/views/ItemDisplay.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

// The group tree's nodes over the open account: its groups at the top and their items below, each
// level kept in the order of its texts. Nodes keep only what they show (text, icon, done, due time), so
// painting and expanding never search the account.
class CGroupTreeModel final : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Roles besides the standard ones.
    enum Role
    {
        DoneRole = Qt::UserRole + 1,
        DueTimeRole, // seconds, 0 for none
    };

    explicit CGroupTreeModel(model::CToDoAccount& account, QObject* parent = nullptr);
    ~CGroupTreeModel() override;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    // A rename: the account decides, and the node shows what it accepted.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Dragging an item node carries (group, id) for this tree and its message as plain text;
    // dropping it on another group node moves it there.
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool
    dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;

    // Node operations; group names are compared ignoring case. Each returns the node's index, or an
    // invalid one when the group or item is not in the account or the tree.
    QModelIndex addGroup(const std::string& name);
    void removeGroup(const std::string& name);
    void renameGroupNode(const std::string& oldName, const std::string& newName);
    void clear();
    QModelIndex addItem(const std::string& group, std::uint32_t id);
    // Builds the group's item nodes afresh from the account, at once for many new items (an
    // import) rather than one search per item.
    void reloadGroupItems(const std::string& group);
    void removeItem(const std::string& group, std::uint32_t id);
    void removeAllItems(const std::string& group);
    // Icon, done circle and text again from the stored item.
    void refreshItem(const std::string& group, std::uint32_t id);
    void setItemDone(const QModelIndex& index, bool done);
    // Icons and done circles of every item node again from the stored items.

    [[nodiscard]] QModelIndex groupIndex(const std::string& name) const;
    [[nodiscard]] QModelIndex itemIndex(const std::string& group, std::uint32_t id) const;
    [[nodiscard]] static bool isGroup(const QModelIndex& index);
    [[nodiscard]] static bool isItem(const QModelIndex& index);
    // The group of a group node, or the group of an item node.
    [[nodiscard]] std::string groupName(const QModelIndex& index) const;
    // The id of an item node; 0 otherwise.
    [[nodiscard]] std::uint32_t itemId(const QModelIndex& index) const;
    // The item a drag of this tree carries; nothing for data from anywhere else.
    [[nodiscard]] std::optional<model::ItemRef> draggedItem(const QMimeData* data) const;

signals:
    void groupRenamed(const std::string& name);
    void itemRenamed(const std::string& group, std::uint32_t id);
    // A dropped item now lives here, under its new id.
    void itemMoved(const std::string& group, std::uint32_t id);

private:
    struct ItemNode
    {
        std::uint32_t id = 0;
        QString title;
        views::ItemIcon icon = views::ItemIcon::Plain;
        bool done = false;
        Time due = 0;
    };
    struct GroupNode
    {
        std::string name;
        QString text;
        std::vector<ItemNode> items; // sorted by title
    };

    static bool itemBefore(const ItemNode& a, const ItemNode& b);
    static bool groupBefore(const std::unique_ptr<GroupNode>& a, const std::unique_ptr<GroupNode>& b);

    [[nodiscard]] int groupRow(const std::string& name) const;
    [[nodiscard]] int groupRow(const GroupNode* node) const;
    [[nodiscard]] int itemRow(const GroupNode& group, std::uint32_t id) const;
    [[nodiscard]] GroupNode* groupOf(const QModelIndex& index) const;
    [[nodiscard]] std::optional<ItemNode> nodeFor(const std::string& group, std::uint32_t id) const;
    // Moves a node whose text changed to its sorted place.
    void resortItem(int groupRow, int row);
    void resortGroup(int row);
    bool renameGroup(int row, const QString& text);
    bool renameItem(const QModelIndex& index, const QString& text);
    bool moveItem(const model::ItemRef& source, const std::string& target);

    model::CToDoAccount& m_account;
    std::vector<std::unique_ptr<GroupNode>> m_groups; // sorted by text
    // Per item icon, without and with the check mark: the done circle and the icon side by side.
    std::array<std::array<QIcon, 2>, 7> m_itemIcons;
    QIcon m_groupIcon;
    QByteArray m_dragToken; // tells this tree's drags from other programs' data of the same type
};

} // namespace quorvalen::gui
