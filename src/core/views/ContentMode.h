#pragma once

#include <cstdint>

namespace quorvalen::views {

// What the right-hand pane shows; stored as "Right Pane Content" by these numbers.
enum class ContentMode : std::uint32_t
{
    Items = 0, // the selected group's items or the selected item
    Calendar = 1,
};

// A stored number the program does not know shows the items.
constexpr ContentMode contentModeFrom(std::uint32_t stored)
{
    return stored == static_cast<std::uint32_t>(ContentMode::Calendar) ? ContentMode::Calendar : ContentMode::Items;
}

} // namespace quorvalen::views
