#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "core/base/Clock.h"

namespace quorvalen::gui {

// Draws the group tree's nodes the style's way, an item's done circle and icon side by side as one
// decoration, done and overdue items as in the item list, and the group under a dragged item
// highlighted. Also tells which part of a node a point hits.
class CGroupTreeDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Part
    {
        None,   // beside the node's icon and label
        Circle, // an item's done circle
        Icon,
        Label,
    };

    // Between an item's circle and its icon.
    static constexpr int CircleGap = 4;

    // The clock says which items are overdue.
    CGroupTreeDelegate(const Clock& clock, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // option.rect is the node's visual rectangle.
    [[nodiscard]] Part hitPart(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const;
    void setDropTarget(const QModelIndex& index);
    [[nodiscard]] QModelIndex dropTarget() const { return m_dropTarget; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const Clock& m_clock;
    QPersistentModelIndex m_dropTarget;
};

} // namespace quorvalen::gui
