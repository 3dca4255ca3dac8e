#include "core/views/FontMetrics.h"

#include <cmath>

namespace quorvalen::views {

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double DefaultPoints = 12.0;

} // namespace

double pointSize(const LogFont& font, int dotsPerInch)
{
    if (font.height == 0 || dotsPerInch <= 0) {
        return DefaultPoints;
    }
    // Rounded to whole points the way the original rounds its twips, from the pixel height.
    const double points = std::abs(font.height) * PointsPerInch / dotsPerInch;
    return std::round(points);
}

std::int32_t heightForPoints(double points, int dotsPerInch)
{
    if (dotsPerInch <= 0) {
        dotsPerInch = 96;
    }
    return -static_cast<std::int32_t>(std::lround(points * dotsPerInch / PointsPerInch));
}

} // namespace quorvalen::views
