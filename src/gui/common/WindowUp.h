#pragma once

#include <functional>

class QWidget;

namespace quorvalen::gui {

// Runs `then` once the window manager has put the window up: at once when the window is hidden
// or already active, else when it becomes active. Windows raised before that end up below it, as
// the window manager stacks the window on top when it maps and activates it. A window manager
// that never activates it gets `then` after a short while all the same. Nothing runs when the
// window goes first.
void whenWindowIsUp(QWidget& window, std::function<void()> then);

} // namespace quorvalen::gui
