#pragma once

#include <QStyledItemDelegate>

#include "core/base/Clock.h"

namespace quorvalen::gui {

// The colour of overdue items and due times: a red that reads on the palette's base colour, light
// or dark (Qt's palette has no role for it).
QColor overdueColour(const QPalette& palette);

// Makes a row read as its item's state: done rows struck through in the palette's dimmed text
// colour, overdue rows in the overdue colour. Selected rows keep the highlight's text colour.
void styleItemRow(QStyleOptionViewItem& option, bool done, bool overdue);

// Paints the item list's rows with their items' state; the clock says what is overdue.
class ItemRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ItemRowDelegate(const Clock& clock, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const Clock& m_clock;
};

} // namespace quorvalen::gui
