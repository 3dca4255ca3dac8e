#include "core/views/ScreenGeometry.h"

namespace quorvalen::views {

namespace {

// Fits [low, high) into [0, limit) by moving it back from beyond the far edge.
void fitBeyondFarEdge(std::int32_t& low, std::int32_t& high, int limit)
{
    if (high <= limit) {
        return;
    }
    const std::int32_t size = high - low;
    if (size > limit) {
        low = 0;
    } else {
        low = limit - size;
    }
    high = limit;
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

} // namespace quorvalen::views
