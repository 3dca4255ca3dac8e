/*
 * Colours the rows of the item list by state: the delegate reads the done flag and due time from
 * the model's own roles and adjusts the style option before the base class paints with it.
 */
#include "gui/views/ItemRowDelegate.h"

#include "gui/views/ItemListModel.h"

namespace quorvalen::gui {

QColor overdueColour(const QPalette& palette)
{
    // Deep red on light bases, a lighter coral on dark ones: both keep a readable contrast.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    return dark ? QColor(0xff, 0x7b, 0x63) : QColor(0xc0, 0x1c, 0x28);
}

void styleItemRow(QStyleOptionViewItem& option, bool done, bool overdue)
{
    // Done is tested first, so a finished item whose due time has passed is dimmed and struck
    // through, not red.
    if (done) {
        option.font.setStrikeOut(true);
        const QColor dimmed = option.palette.color(QPalette::Disabled, QPalette::Text);
        option.palette.setColor(QPalette::Text, dimmed);
        option.palette.setColor(QPalette::WindowText, dimmed);
    } else if (overdue) {
        const QColor red = overdueColour(option.palette);
        option.palette.setColor(QPalette::Text, red);
        option.palette.setColor(QPalette::WindowText, red);
    }
}

ItemRowDelegate::ItemRowDelegate(const Clock& clock, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clock(clock)
{}

void ItemRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool done = index.data(ItemListModel::DoneRole).toBool();
    const qint64 due = index.data(ItemListModel::DueTimeRole).toLongLong();
    // A due time of 0 means none and is never overdue; one equal to now is not overdue yet.
    styleItemRow(*option, done, due != 0 && due < m_clock.now());
}

} // namespace quorvalen::gui
