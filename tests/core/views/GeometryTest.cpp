/*
 * Checks the arithmetic that brings a window rectangle back onto a screen and the conversion
 * between font heights and points. Rectangles are written left, top, right, bottom.
 * fitRectToScreen works on one screen at the origin, while fitRectToScreens first picks a screen
 * from a list and then fits the rectangle there.
 */
#include <gtest/gtest.h>

#include "core/views/FontMetrics.h"
#include "core/views/ScreenGeometry.h"

namespace quorvalen::views {
namespace {

TEST(FitRectToScreen, MovesRectanglesBackOntoTheScreen)
{
    struct Case
    {
        const char* what;
        Rect in, out;
    };
    // A rectangle that fits is moved with its size kept: 1200 to 1400 goes left by 120 and becomes
    // 1080 to 1280. One that is too large is cut to the screen. A negative left is corrected, but
    // a negative top is left alone.
    const Case cases[] = {
        {"inside stays", {10, 10, 110, 110}, {10, 10, 110, 110}},
        {"past the right edge moves left", {1200, 10, 1400, 110}, {1080, 10, 1280, 110}},
        {"past the bottom moves up", {10, 750, 110, 900}, {10, 650, 110, 800}},
        {"wider than the screen pins left", {-50, 0, 1500, 100}, {0, 0, 1280, 100}},
        {"negative left moves right", {-30, 5, 70, 105}, {0, 5, 100, 105}},
        {"negative top stays", {5, -40, 105, 60}, {5, -40, 105, 60}},
        {"taller than the screen pins top", {0, 100, 10, 1000}, {0, 0, 10, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitRectToScreen(c.in, 1280, 800), c.out) << c.what;
    }
}

TEST(FitRectToScreens, FitsIntoTheScreenItOverlapsMostAndNeverLosesANote)
{
    // A 1280 x 800 primary screen and a 1920 x 1080 one to its left.
    const std::vector<Rect> screens{{0, 0, 1280, 800}, {-1920, 0, 0, 1080}};
    struct Case
    {
        const char* what;
        Rect in, out;
    };
    // For the second case, 150 of the 200 pixels lie on the left screen, so the right edge is
    // pulled back to 0, that screen's right edge.
    const Case cases[] = {
        {"on the left screen stays", {-500, 900, -300, 1000}, {-500, 900, -300, 1000}},
        {"mostly left is fitted there", {-150, 10, 50, 110}, {-200, 10, 0, 110}},
        {"on no screen comes to the primary", {5000, 300, 5200, 500}, {1080, 300, 1280, 500}},
        {"partly above keeps its negative top", {10, -40, 210, 160}, {10, -40, 210, 160}},
        {"wholly above comes down", {10, -400, 210, -200}, {10, 0, 210, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitRectToScreens(c.in, screens, 0), c.out) << c.what;
    }
}

TEST(FontMetrics, HeightsAndPointsAt96Dpi)
{
    // Heights are negative pixel counts: 13 * 72 / 96 is 9.75, rounded to 10 points, and 10 * 96 /
    // 72 is 13.33, rounded to 13. A height of 0 counts as 12 points.
    LogFont font;
    font.height = -13;
    EXPECT_EQ(pointSize(font, 96), 10.0);
    font.height = 0;
    EXPECT_EQ(pointSize(font, 96), 12.0);
    EXPECT_EQ(heightForPoints(10, 96), -13);
    EXPECT_EQ(heightForPoints(12, 96), -16);
    font.weight = 600;
    EXPECT_FALSE(isBold(font));
    font.weight = 700;
    EXPECT_TRUE(isBold(font));
}

} // namespace
} // namespace quorvalen::views
