#pragma once

#include <cstdint>

#include "core/base/LogFont.h"

// Conversions between the stored font record and point sizes, so every shell turns a note font
// into the same on-screen font.
namespace quorvalen::views {

// Points of a record's height at a screen resolution: a negative height is the character height
// in pixels (-13 at 96 dpi is 10 points); a positive one the cell height; 0 means the default 12.
double pointSize(const LogFont& font, int dotsPerInch);
// The record's height for a point size at a screen resolution (negative: character height).
std::int32_t heightForPoints(double points, int dotsPerInch);
// Only exactly 700 counts as bold; 600 does not.
constexpr bool isBold(const LogFont& font)
{
    return font.weight == 700;
}

} // namespace quorvalen::views
