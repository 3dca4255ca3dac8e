/*
 * Restyles the rows that the model reports as done and leaves the others as the base class
 * prepared them.
 */
#include "gui/views/DoneRowDelegate.h"

#include "gui/views/ItemListModel.h"

namespace quorvalen::gui {

void DoneRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Goes first, because it can replace the font with the model's own.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(ItemListModel::DoneRole).toBool()) {
        return;
    }
    option->font.setStrikeOut(true);
    const QColor dimmed = option->palette.color(QPalette::Disabled, QPalette::Text);
    option->palette.setColor(QPalette::Text, dimmed);
    option->palette.setColor(QPalette::WindowText, dimmed);
}

} // namespace quorvalen::gui
