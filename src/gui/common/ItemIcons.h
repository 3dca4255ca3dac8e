#pragma once

#include <QIcon>

#include "core/views/ItemDisplay.h"

// The item icons of the tree and the lists, and the done circles: the program's own pictures, so
// they look the same under every icon theme.
namespace quorvalen::gui {

QIcon itemIcon(views::ItemIcon icon);
// The open circle of an item that is not done, or the circle with a check mark.
QIcon doneCircle(bool done);

} // namespace quorvalen::gui
