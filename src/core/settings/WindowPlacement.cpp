// Window layout values of CAppSettings: placements, the item view, sort columns.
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
    return static_cast<std::int32_t>(std::clamp(a + b, Low, High));
}

} // namespace

std::optional<WindowPlacement> CAppSettings::loadWindowPlacement(const std::string& prefix) const
{
    if (!available(keys::Windows)) {
        return std::nullopt;
    }
    const std::int32_t x = getInt(keys::Windows, prefix + "X", 0);
    const std::int32_t y = getInt(keys::Windows, prefix + "Y", 0);
    const std::int32_t width = getInt(keys::Windows, prefix + "Width", 0);
    const std::int32_t height = getInt(keys::Windows, prefix + "Height", 0);
    if (std::int64_t{x} + y + width + height == 0) {
        return std::nullopt;
    }
    WindowPlacement placement;
    if (x < 0 || y < 0) {
        // A window that was minimised sits far off screen; start it small at the corner.
        placement.rect = Rect{0, 0, 200, 300};
    } else {
        placement.rect = Rect{x, y, clampedSum(x, width), clampedSum(y, height)};
    }
    if (const std::optional<std::uint32_t> show = readDword(keys::Windows, prefix + " Showing")) {
        placement.show = static_cast<int>(*show);
    }
    return placement;
}

bool CAppSettings::saveWindowPlacement(const std::string& prefix, const Rect& rect, int show)
{
    if (!available(keys::Windows)) {
        return false;
    }
    bool stored = setInt(keys::Windows, prefix + "Height", rect.height());
    stored = setInt(keys::Windows, prefix + "Width", rect.width()) && stored;
    stored = setInt(keys::Windows, prefix + "X", rect.left) && stored;
    stored = setInt(keys::Windows, prefix + "Y", rect.top) && stored;
    return setInt(keys::Windows, prefix + " Showing", show) && stored;
}

std::optional<WindowPlacement> CAppSettings::loadMainWindowPlacement() const
{
    return loadWindowPlacement(std::string(MainWindowPlacement));
}

bool CAppSettings::saveMainWindowPlacement(const Rect& normalRect, int showCommand, bool visible)
{
    return saveWindowPlacement(std::string(MainWindowPlacement), normalRect, mainWindowShowValue(showCommand, visible));
}

int CAppSettings::mainWindowShowValue(int showCommand, bool visible)
{
    if (!visible) {
        return show::Hide;
    }
    // Even show commands (hide, minimised, ...) restore as a normal window.
    return (showCommand & 1) != 0 ? showCommand : show::Normal;
}

std::uint32_t CAppSettings::rightPaneContent() const
{
    return getDword(keys::Windows, "Right Pane Content", 0);
}

bool CAppSettings::setRightPaneContent(std::uint32_t content)
{
    return setDword(keys::Windows, "Right Pane Content", content);
}

bool CAppSettings::itemViewShowing(bool current) const
{
    return getBool(keys::Windows, "ItemView Showing", current);
}

bool CAppSettings::setItemViewShowing(bool showing)
{
    return setBool(keys::Windows, "ItemView Showing", showing);
}

std::int32_t CAppSettings::splitPos(std::int32_t current) const
{
    return getInt(keys::Windows, "Split Pos", current);
}

bool CAppSettings::setSplitPos(std::int32_t width)
{
    return setInt(keys::Windows, "Split Pos", width);
}

ItemViewLayout CAppSettings::itemViewLayout(const ItemViewLayout& current) const
{
    return {itemViewShowing(current.showing), splitPos(current.splitPos)};
}

bool CAppSettings::setItemViewLayout(const ItemViewLayout& layout)
{
    const bool showing = setItemViewShowing(layout.showing);
    return setSplitPos(layout.splitPos) && showing;
}

std::int32_t CAppSettings::mainSortCol() const
{
    return getInt(keys::Windows, "MainSortCol", 0);
}

bool CAppSettings::setMainSortCol(std::int32_t column)
{
    return setInt(keys::Windows, "MainSortCol", column);
}

std::int32_t CAppSettings::todaySortCol() const
{
    return getInt(keys::Windows, "TodaySortCol", 0);
}

bool CAppSettings::setTodaySortCol(std::int32_t column)
{
    return setInt(keys::Windows, "TodaySortCol", column);
}

std::int32_t CAppSettings::findSortCol() const
{
    return getInt(keys::Windows, "FindSortCol", 0);
}

bool CAppSettings::setFindSortCol(std::int32_t column)
{
    return setInt(keys::Windows, "FindSortCol", column);
}

} // namespace quorvalen::settings
