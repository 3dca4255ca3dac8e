#pragma once

#include <array>
#include <string_view>

#include "core/base/Types.h"

// The colour popup's named colours and how its highlight walks them, without the widgets.
namespace quorvalen::views {

struct NamedColour
{
    Colour colour;
    std::string_view name; // shown as the cell's tooltip, exactly as written here
};

inline constexpr int ColourColumns = 8;
inline constexpr int ColourRows = 5;
inline constexpr int ColourCount = ColourColumns * ColourRows;

// Laid out row by row: cell i is in row i / 8, column i % 8.
inline constexpr std::array<NamedColour, ColourCount> ColourTable = {{
    {rgb(0, 0, 0), "Black"},
    {rgb(165, 42, 0), "Brown"},
    {rgb(0, 64, 64), "Dark Olive Green"},
    {rgb(0, 85, 0), "Dark Green"},
    {rgb(0, 0, 94), "Dark Teal"},
    {rgb(0, 0, 139), "Dark blue"},
    {rgb(75, 0, 130), "Indigo"},
    {rgb(40, 40, 40), "Dark grey"},
    {rgb(139, 0, 0), "Dark red"},
    {rgb(255, 104, 32), "Orange"},
    {rgb(139, 139, 0), "Dark yellow"},
    {rgb(0, 147, 0), "Green"},
    {rgb(56, 142, 142), "Teal"},
    {rgb(0, 0, 255), "Blue"},
    {rgb(123, 123, 192), "Blue-grey"},
    {rgb(102, 102, 102), "Grey - 40"},
    {rgb(255, 0, 0), "Red"},
    {rgb(255, 173, 91), "Light orange"},
    {rgb(50, 205, 50), "Lime"},
    {rgb(60, 179, 113), "Sea green"},
    {rgb(127, 255, 212), "Aqua"},
    {rgb(125, 158, 192), "Light blue"},
    {rgb(128, 0, 128), "Violet"},
    {rgb(127, 127, 127), "Grey - 50"},
    {rgb(255, 192, 203), "Pink"},
    {rgb(255, 215, 0), "Gold"},
    {rgb(255, 255, 0), "Yellow"},
    {rgb(0, 255, 0), "Bright green"},
    {rgb(64, 224, 208), "Turquoise"},
    {rgb(192, 255, 255), "Skyblue"},
    {rgb(72, 0, 72), "Plum"},
    {rgb(192, 192, 192), "Light grey"},
    {rgb(255, 228, 225), "Rose"},
    {rgb(210, 180, 140), "Tan"},
    {rgb(255, 255, 224), "Light yellow"},
    {rgb(152, 251, 152), "Pale green "}, // the trailing blank is part of the name users have seen
    {rgb(175, 238, 238), "Pale turquoise"},
    {rgb(104, 131, 139), "Pale blue"},
    {rgb(230, 230, 250), "Lavender"},
    {rgb(255, 255, 255), "White"},
}};

// Not a colour reference: "whatever the default colour is", resolved by whoever receives it.
inline constexpr Colour DefaultColourValue = 0xFF000000;

// What the popup's highlight is on: one of these or a cell index 0..39.
namespace choice {
inline constexpr int DefaultEntry = -3;
inline constexpr int CustomEntry = -2;
inline constexpr int None = -1;
} // namespace choice

enum class StepDirection
{
    Up,
    Down,
    Left,
    Right,
};

// Where an arrow key moves the highlight from current. Entries the popup does not have are
// skipped; a current value the popup cannot show (an absent entry, a number outside the grid)
// counts as nothing highlighted.
int colourPopupStep(int current, StepDirection direction, bool hasDefaultEntry, bool hasCustomEntry);

// The highlight a popup opens with: the cell of that colour, the default entry for the default
// value, otherwise nothing.
int initialChoice(Colour colour, bool hasDefaultEntry);

// The colour a highlight stands for: the default entry the default value, a cell its colour,
// anything else (the custom entry, nothing) the colour the popup opened with.
Colour colourOfChoice(int index, Colour initial);

} // namespace quorvalen::views
