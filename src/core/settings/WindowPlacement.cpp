// Window layout values of CAppSettings: placements and the item view.
#include <algorithm>
#include <limits>

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

namespace {

// Stored numbers may be anything; their sum must not wrap.
std::int32_t clampedSum(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
    // Both addends arrive as 64-bit values, so a + b is exact before it is clamped: 2147483600 +
    // 100 gives 2147483700, which is stored as 2147483647.
    return static_cast<std::int32_t>(std::clamp(a + b, Low, High));
}

// A placement's value names are its prefix followed by these; the blank before "Showing" belongs.
constexpr std::string_view XSuffix = "X";
constexpr std::string_view YSuffix = "Y";
constexpr std::string_view WidthSuffix = "Width";
constexpr std::string_view HeightSuffix = "Height";
constexpr std::string_view ShowingSuffix = " Showing";

std::string valueName(const std::string& prefix, std::string_view suffix)
{
    return prefix + std::string(suffix);
}

} // namespace

std::optional<WindowPlacement> CAppSettings::loadWindowPlacement(const std::string& prefix) const
{
    if (!available(keys::Windows)) {
        return std::nullopt;
    }
    const std::int32_t x = getInt(keys::Windows, valueName(prefix, XSuffix), 0);
    const std::int32_t y = getInt(keys::Windows, valueName(prefix, YSuffix), 0);
    const std::int32_t width = getInt(keys::Windows, valueName(prefix, WidthSuffix), 0);
    const std::int32_t height = getInt(keys::Windows, valueName(prefix, HeightSuffix), 0);
    // A missing value reads as 0, so a prefix with nothing stored sums to 0 and gives no
    // placement. Widening x first makes the whole sum 64-bit.
    if (std::int64_t{x} + y + width + height == 0) {
        return std::nullopt;
    }
    WindowPlacement placement;
    if (x < 0 || y < 0) {
        // A window that was minimised sits far off screen; start it small at the corner.
        placement.rect = Rect{0, 0, 200, 300};
    } else {
        // The store holds a position and a size while Rect takes edges: x 10 with width 200 gives
        // a right edge of 210.
        placement.rect = Rect{x, y, clampedSum(x, width), clampedSum(y, height)};
    }
    // Without a stored show value, placement.show keeps the default WindowPlacement gives it.
    if (const std::optional<std::uint32_t> show = readDword(keys::Windows, valueName(prefix, ShowingSuffix))) {
        placement.show = static_cast<int>(*show);
    }
    return placement;
}

bool CAppSettings::saveWindowPlacement(const std::string& prefix, const Rect& rect, int show)
{
    if (!available(keys::Windows)) {
        return false;
    }
    // Width and height are written instead of the right and bottom edges, matching the sums made
    // when loading.
    const std::pair<std::string_view, std::int32_t> values[] = {{HeightSuffix, rect.height()},
                                                                {WidthSuffix, rect.width()},
                                                                {XSuffix, rect.left},
                                                                {YSuffix, rect.top},
                                                                {ShowingSuffix, show}};
    // The batch holds back the announcement until commit, so listeners don't hear of a
    // half-written placement.
    SettingsBatch batch(*this);
    bool stored = true;
    for (const auto& [suffix, value] : values) {
        // storeValue() stands before && stored so that one failed write doesn't skip the remaining
        // ones. The cast keeps the bits of a negative position: -8 is written as 4294967288.
        stored =
            storeValue(
                keys::Windows, valueName(prefix, suffix), static_cast<std::uint32_t>(value), Setting::WindowPlacement)
            && stored;
    }
    // commit() comes first because && would skip it after a failed write.
    return batch.commit() && stored;
}

std::optional<WindowPlacement> CAppSettings::loadMainWindowPlacement() const
{
    return loadWindowPlacement(std::string(MainWindowPlacement));
}

bool CAppSettings::saveMainWindowPlacement(const Rect& normalRect, int showCommand, bool visible)
{
    return saveWindowPlacement(std::string(MainWindowPlacement), normalRect, mainWindowShowValue(showCommand, visible));
}

// Invisibility wins over the show command. Otherwise the lowest bit decides: 3 is kept, while 2
// becomes show::Normal.
int CAppSettings::mainWindowShowValue(int showCommand, bool visible)
{
    if (!visible) {
        return show::Hide;
    }
    // Even show commands (hide, minimised, ...) restore as a normal window.
    return (showCommand & 1) != 0 ? showCommand : show::Normal;
}

ItemViewLayout CAppSettings::itemViewLayout(const ItemViewLayout& current) const
{
    return {get<Setting::ItemViewShowing>(current.showing), get<Setting::SplitPos>(current.splitPos)};
}

bool CAppSettings::setItemViewLayout(const ItemViewLayout& layout)
{
    SettingsBatch batch(*this);
    const bool showing = set<Setting::ItemViewShowing>(layout.showing);
    const bool split = set<Setting::SplitPos>(layout.splitPos);
    return batch.commit() && showing && split;
}

} // namespace quorvalen::settings
