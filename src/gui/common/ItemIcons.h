#pragma once

#include <functional>

#include <QIcon>
#include <QPixmap>

class QPainter;

#include "core/views/ItemDisplay.h"

// The item icons of the tree and the lists, and the done circles. Drawn by the program so they
// look the same under every icon theme.
namespace quorvalen::gui {

QIcon itemIcon(views::ItemIcon icon);
// The open circle of an item that is not done, or the circle with a check mark.
QIcon doneCircle(bool done);

// A transparent square picture of the given size, painted with antialiasing by paint.
QPixmap paintedPixmap(int size, const std::function<void(QPainter&)>& paint);

} // namespace quorvalen::gui
