/*
 * Prepares and paints the nodes of the group tree and works out which part of a node lies under a
 * point. Painting and hit testing both go through initStyleOption, so clicks are matched against
 * the layout that is drawn.
 */
#include "gui/views/GroupTreeDelegate.h"

#include <algorithm>

#include <QApplication>

#include "gui/views/GroupTreeModel.h"
#include "gui/views/ItemRowDelegate.h"

namespace quorvalen::gui {

CGroupTreeDelegate::CGroupTreeDelegate(const Clock& clock, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clock(clock)
{}

void CGroupTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Saved first, since the base call may shrink decorationSize to the icon's actual size. An
    // icon size of 16 x 16 gives a decoration of 36 x 16.
    const QSize iconSize = option->decorationSize;
    QStyledItemDelegate::initStyleOption(option, index);
    if (CGroupTreeModel::isItem(index)) {
        // The circle and the icon make one decoration twice as wide as an icon.
        option->decorationSize = QSize(2 * iconSize.width() + CircleGap, iconSize.height());
        // A due time of 0 means none, so such an item is not overdue.
        const qint64 due = index.data(CGroupTreeModel::DueTimeRole).toLongLong();
        styleItemRow(*option, index.data(CGroupTreeModel::DoneRole).toBool(), due != 0 && due < m_clock.now());
    }
}

void CGroupTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.isValid() && index == m_dropTarget) {
        QStyleOptionViewItem target = option;
        // Active as well, so that the highlight keeps its full colour while another window has the
        // focus.
        target.state |= QStyle::State_Selected | QStyle::State_Active;
        QStyledItemDelegate::paint(painter, target, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

CGroupTreeDelegate::Part
CGroupTreeDelegate::hitPart(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const
{
    if (!index.isValid() || !option.rect.contains(pos)) {
        return Part::None;
    }
    // Read before initStyleOption widens the decoration in the copy.
    const int iconWidth = option.decorationSize.width();
    QStyleOptionViewItem node = option;
    initStyleOption(&node, index);
    const QWidget* widget = node.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect decoration = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &node, widget);
    if (decoration.contains(pos)) {
        // The gap is split between the two halves: with the decoration at x 20 and icons 16 wide,
        // x 37 is still the circle and x 38 the icon.
        const bool onCircle = CGroupTreeModel::isItem(index) && pos.x() < decoration.left() + iconWidth + CircleGap / 2;
        return onCircle ? Part::Circle : Part::Icon;
    }
    // The label is as wide as its text, not the rest of the row.
    QRect label = style->subElementRect(QStyle::SE_ItemViewItemText, &node, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    label.setWidth(std::min(label.width(), node.fontMetrics.horizontalAdvance(node.text) + 2 * margin));
    return label.contains(pos) ? Part::Label : Part::None;
}

// Kept as a persistent index, it follows its node when rows move. Nothing is repainted here; that
// is up to the caller.
void CGroupTreeDelegate::setDropTarget(const QModelIndex& index)
{
    m_dropTarget = index;
}

} // namespace quorvalen::gui
