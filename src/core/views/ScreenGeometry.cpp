/*
 * Fits window rectangles to screens by correcting the far edges of both axes first and the near
 * edges afterwards. With several screens, the rectangle is shifted into the chosen screen's
 * coordinates, fitted as if that screen began at 0,0, and shifted back.
 */
#include "core/views/ScreenGeometry.h"

#include <algorithm>

namespace quorvalen::views {

namespace {

// Fits [low, high) into [0, limit) by moving it back from beyond the far edge.
void fitBeyondFarEdge(std::int32_t& low, std::int32_t& high, int limit)
{
    if (high <= limit) {
        return;
    }
    // With a limit of 1000, [900, 1100) becomes [800, 1000), while the oversized [-100, 1100)
    // becomes [0, 1000).
    const std::int32_t size = high - low;
    if (size > limit) {
        low = 0;
    } else {
        low = limit - size;
    }
    high = limit;
}

std::int64_t overlapArea(const Rect& a, const Rect& b)
{
    const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    // Both extents are tested because two negative ones would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

Rect moved(Rect rect, std::int32_t dx, std::int32_t dy)
{
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

} // namespace

Rect fitRectToScreen(Rect rect, int screenWidth, int screenHeight)
{
    fitBeyondFarEdge(rect.left, rect.right, screenWidth);
    fitBeyondFarEdge(rect.top, rect.bottom, screenHeight);
    if (rect.left < 0 && rect.width() <= screenWidth) {
        rect.right -= rect.left;
        rect.left = 0;
    }
    return rect;
}

Rect fitRectToScreens(Rect rect, const std::vector<Rect>& screens, std::size_t primary)
{
    if (screens.empty()) {
        return rect;
    }
    // The primary screen stays chosen unless some overlap is found; an index out of range falls
    // back to the first screen.
    std::size_t best = primary < screens.size() ? primary : 0;
    std::int64_t bestArea = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (const std::int64_t area = overlapArea(rect, screens[i]); area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    const Rect& screen = screens[best];
    Rect local = fitRectToScreen(moved(rect, -screen.left, -screen.top), screen.width(), screen.height());
    // The bottom edge is exclusive, so a bottom of 0 already shows nothing: -300 to 0 becomes 0 to
    // 300.
    if (local.bottom <= 0) {
        local = moved(local, 0, -local.top);
    }
    return moved(local, screen.left, screen.top);
}

} // namespace quorvalen::views
