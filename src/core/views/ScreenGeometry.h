#pragma once

#include <cstddef>
#include <vector>

#include "core/base/Types.h"

namespace quorvalen::views {

// Moves a rectangle back onto a screen of the given size: shifted left (or pinned to the left
// edge when wider) past the right edge, the same vertically, and shifted right when its left edge
// is negative and it fits. A negative top edge is left alone, as windows above the screen can
// still be dragged back by the part that shows.
Rect fitRectToScreen(Rect rect, int screenWidth, int screenHeight);

// The same on a desktop of several screens: the rectangle is fitted into the screen it overlaps
// most, or into the primary one when it is on none (a screen was unplugged). A rectangle so far
// above its screen that nothing of it shows comes down to the top edge, so it is never lost.
Rect fitRectToScreens(Rect rect, const std::vector<Rect>& screens, std::size_t primary);

} // namespace quorvalen::views
