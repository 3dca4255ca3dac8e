#pragma once

#include <QIcon>

namespace quorvalen::gui {

// The program's own picture for a toolbar command, for desktops whose icon theme lacks one.
// Commands without a picture of their own get a plain tile.
QIcon drawnCommandIcon(int id);

} // namespace quorvalen::gui
