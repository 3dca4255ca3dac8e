/*
 * Checks how window rectangles, show values and the item view layout travel between CAppSettings
 * and numbers in a memory backend. Load tests plant raw values and compare the rectangle that
 * comes out, while save tests call the setter and inspect the raw values. Storage holds a position
 * with width and height, but callers use left, top, right and bottom, so both directions have to
 * convert.
 */
#include <limits>

#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"

namespace quorvalen::settings {
namespace {

constexpr const char* Windows = "Settings/Windows";

struct StoredPlacement
{
    // An empty optional means the value is never written, which is different from a stored 0.
    std::optional<std::int32_t> x, y, width, height, show;
};

// Plants a placement as separate values, each named by prefix plus suffix. The suffix " Showing"
// begins with a space, so the name becomes "MainWindow Showing" while the width is
// "MainWindowWidth".
void store(MemorySettingsBackend& backend, const std::string& prefix, const StoredPlacement& stored)
{
    const std::pair<const char*, std::optional<std::int32_t>> values[] = {{"X", stored.x},
                                                                          {"Y", stored.y},
                                                                          {"Width", stored.width},
                                                                          {"Height", stored.height},
                                                                          {" Showing", stored.show}};
    for (const auto& [suffix, value] : values) {
        if (value) {
            // The store holds unsigned numbers, so a negative coordinate goes in as its 32-bit
            // pattern: -32000 is written as 4294935296 and has to come back as -32000.
            ASSERT_TRUE(backend.writeDword(Windows, prefix + suffix, static_cast<std::uint32_t>(*value)));
        }
    }
}

TEST(WindowPlacementSettings, LoadRules)
{
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        const char* what;
        StoredPlacement stored;
        std::optional<WindowPlacement> expected;
    };
    // Right and bottom are sums: 10 + 300 = 310 and 20 + 400 = 420. One negative coordinate is
    // enough to replace the whole rectangle by {0, 0, 200, 300}, though the show value survives.
    // Four zeros count as no placement even with a show value, while a missing show value alone
    // does not spoil the rectangle. A sum beyond the 32-bit range stops at the maximum instead of
    // turning negative.
    const Case cases[] = {
        {"stored", {10, 20, 300, 400, 3}, WindowPlacement{{10, 20, 310, 420}, 3}},
        {"minimised coordinates", {-32000, -32000, 160, 24, 1}, WindowPlacement{{0, 0, 200, 300}, 1}},
        {"negative top only", {50, -1, 100, 100, 1}, WindowPlacement{{0, 0, 200, 300}, 1}},
        {"all zero", {0, 0, 0, 0, 1}, std::nullopt},
        {"nothing stored", {}, std::nullopt},
        {"no show value", {10, 20, 30, 40, std::nullopt}, WindowPlacement{{10, 20, 40, 60}, std::nullopt}},
        {"missing numbers count as 0", {100, std::nullopt, std::nullopt, 50, 1}, WindowPlacement{{100, 0, 100, 50}, 1}},
        {"sums do not wrap", {big, big, big, big, 1}, WindowPlacement{{big, big, big, big}, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsBackend backend;
        store(backend, "Quorvalen Items", c.stored);
        CAppSettings settings(backend);
        EXPECT_EQ(settings.loadWindowPlacement("Quorvalen Items"), c.expected);
        EXPECT_FALSE(settings.loadMainWindowPlacement()) << "another prefix is another placement";
    }
}

TEST(WindowPlacementSettings, SaveWritesHeightWidthXYShowingInOrder)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    // The rectangle is left, top, right, bottom, so the stored width is 395 - (-5) = 400 and the
    // height 320 - 20 = 300.
    ASSERT_TRUE(settings.saveWindowPlacement("Quorvalen Items", {-5, 20, 395, 320}, show::Shown));
    EXPECT_EQ(backend.valueNames(Windows),
              (std::vector<std::string>{"Quorvalen ItemsHeight",
                                        "Quorvalen ItemsWidth",
                                        "Quorvalen ItemsX",
                                        "Quorvalen ItemsY",
                                        "Quorvalen Items Showing"}));
    EXPECT_EQ(backend.readDword(Windows, "Quorvalen ItemsHeight"), 300U);
    EXPECT_EQ(backend.readDword(Windows, "Quorvalen ItemsWidth"), 400U);
    EXPECT_EQ(backend.readDword(Windows, "Quorvalen ItemsX"), static_cast<std::uint32_t>(-5));
    EXPECT_EQ(backend.readDword(Windows, "Quorvalen ItemsY"), 20U);
    EXPECT_EQ(backend.readDword(Windows, "Quorvalen Items Showing"), 5U);
}

TEST(WindowPlacementSettings, MainWindowShowValue)
{
    struct Case
    {
        int command;
        bool visible;
        int stored;
    };
    // A hidden window is stored as 0 whatever the command. For a visible one, both minimised
    // commands become 1, so the window does not come back minimised, while 3 and 7 are kept.
    const Case cases[] = {
        {show::Normal, true, 1},
        {show::Minimized, true, 1},
        {show::Maximized, true, 3},
        {6, true, 1}, // minimised without activation
        {7, true, 7},
        {show::Maximized, false, 0},
        {show::Normal, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.visible ? " visible" : " hidden"));
        MemorySettingsBackend backend;
        CAppSettings settings(backend);
        ASSERT_TRUE(settings.saveMainWindowPlacement({30, 40, 530, 440}, c.command, c.visible));
        // For hidden windows this also shows that a stored 0 loads as 0 and is not taken for a
        // missing show value.
        EXPECT_EQ(settings.loadMainWindowPlacement(), (WindowPlacement{{30, 40, 530, 440}, c.stored}));
        EXPECT_EQ(backend.readDword(Windows, "MainWindow Showing"), static_cast<std::uint32_t>(c.stored));
    }
}

TEST(WindowPlacementSettings, UnavailableKeyLoadsNothing)
{
    MemorySettingsBackend backend;
    store(backend, "MainWindow", {10, 20, 300, 400, 3});
    // The placement is complete before the key goes away, so an empty result can only come from
    // the key being unavailable.
    backend.setKeyAvailable(Windows, false);
    CAppSettings settings(backend);
    EXPECT_FALSE(settings.loadMainWindowPlacement());
}

TEST(ItemViewLayoutSettings, FallsBackToTheCallersValuesPartByPart)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    ASSERT_TRUE(backend.writeDword(Windows, "Split Pos", 250));
    // Only the split position is stored, so 250 replaces the caller's 200 while the flag is still
    // the caller's.
    EXPECT_EQ(settings.itemViewLayout({false, 200}), (ItemViewLayout{false, 250}));
    ASSERT_TRUE(settings.setItemViewLayout({false, 180}));
    EXPECT_EQ(backend.readDword(Windows, "ItemView Showing"), 0U);
    // The fallback differs from the stored layout in both parts, so neither can have come from the
    // caller.
    EXPECT_EQ(settings.itemViewLayout({true, 200}), (ItemViewLayout{false, 180}));
}

} // namespace
} // namespace quorvalen::settings
