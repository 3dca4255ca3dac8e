#pragma once

#include <QStyledItemDelegate>

namespace quorvalen::gui {

// Paints the rows of done items as done: struck through, in the palette's dimmed text colour
// (so it reads on light and dark themes alike).
class DoneRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace quorvalen::gui
