#pragma once

#include "core/base/Types.h"

namespace quorvalen::views {

// Moves a rectangle back onto a screen of the given size: shifted left (or pinned to the left
// edge when wider) past the right edge, the same vertically, and shifted right when its left edge
// is negative and it fits. A negative top edge is left alone, as windows above the screen can
// still be dragged back by the part that shows.
Rect fitRectToScreen(Rect rect, int screenWidth, int screenHeight);

} // namespace quorvalen::views
