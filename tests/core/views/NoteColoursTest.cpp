/*
 * Checks the colour popup of a note: its table of 40 colours, the arrow keys and the step between
 * a colour and a choice. A choice is one integer, either a table index from 0 to 39 or one of the
 * special values for the default entry, the custom entry or nothing. initialChoice turns a colour
 * into a choice, colourPopupStep moves it, and colourOfChoice turns it back into a colour.
 */
#include "core/views/NoteColours.h"

#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace quorvalen::views {
namespace {

constexpr int Default = choice::DefaultEntry;
constexpr int Custom = choice::CustomEntry;
constexpr int None = choice::None;

TEST(NoteColours, TableHasFortyDistinctNamedColours)
{
    std::set<Colour> colours;
    std::set<std::string_view> names;
    // Sets drop duplicates, so a colour or name entered twice would bring the count below that of
    // the table.
    for (const NamedColour& entry : ColourTable) {
        colours.insert(entry.colour);
        names.insert(entry.name);
    }
    EXPECT_EQ(colours.size(), 40U);
    EXPECT_EQ(names.size(), 40U);
    EXPECT_EQ(ColourTable[1].colour, 0x00002AA5U); // red 165, green 42: stored as 0x00BBGGRR
    // The trailing space belongs to the stored name, so a comparison without it fails.
    EXPECT_EQ(ColourTable[35].name, "Pale green ");
    EXPECT_EQ(ColourTable[39].name, "White");
}

TEST(NoteColours, ArrowKeysWalkTheGridAndTheEntriesPresent)
{
    using enum StepDirection;
    struct Case
    {
        int from;
        StepDirection direction;
        bool hasDefault, hasCustom;
        int expected;
    };
    // The grid has 8 columns and 5 rows, so Up and Down change the index by 8. Past the grid the
    // order is Custom, Default, then cell 0; backwards it is Default, Custom, then cell 39.
    // Entries that are not present are passed over. The column is not remembered: Down from 35
    // would reach 43, outside the table, and without entries it lands on 0 rather than 3.
    const Case cases[] = {
        // inside the grid
        {0, Down, true, true, 8},
        {5, Right, true, true, 6},
        {7, Right, true, true, 8}, // end of a row to the start of the next
        {8, Left, true, true, 7},
        {20, Up, true, true, 12},
        // Down: bottom row, then the entries
        {35, Down, true, true, Custom},
        {35, Down, true, false, Default},
        {35, Down, false, false, 0},
        {Custom, Down, true, true, Default},
        {Custom, Down, false, true, 0},
        {Default, Down, true, true, 0},
        // Up: top row, then the entries
        {3, Up, true, true, Default},
        {3, Up, false, true, Custom},
        {3, Up, false, false, 39},
        {Default, Up, true, true, Custom},
        {Default, Up, true, false, 39},
        {Custom, Up, true, true, 39},
        // Right: past the last cell
        {39, Right, true, true, Custom},
        {39, Right, true, false, Default},
        {39, Right, false, false, 0},
        {Custom, Right, true, true, Default},
        {Custom, Right, false, true, 0},
        {Default, Right, true, true, 0},
        // Left: before the first cell
        {0, Left, true, true, Default},
        {0, Left, false, true, Custom},
        {0, Left, false, false, 39},
        {Default, Left, true, true, Custom},
        {Default, Left, true, false, 39},
        {Custom, Left, true, true, 39},
        // nothing highlighted: Down and Right as past the last cell, Up and Left as before the first
        {None, Down, true, true, Custom},
        {None, Right, true, false, Default},
        {None, Down, false, false, 0},
        {None, Up, true, true, Default},
        {None, Left, false, true, Custom},
        {None, Up, false, false, 39},
        // what the popup cannot show counts as nothing highlighted
        {Default, Down, false, true, Custom},
        {Custom, Up, true, false, Default},
        {40, Right, false, false, 0},
        {-7, Left, false, false, 39},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourPopupStep(c.from, c.direction, c.hasDefault, c.hasCustom), c.expected)
            << "from " << c.from << " direction " << static_cast<int>(c.direction) << " default " << c.hasDefault
            << " custom " << c.hasCustom;
    }
}

TEST(NoteColours, ChoicesAndTheirColours)
{
    EXPECT_EQ(initialChoice(rgb(255, 255, 0), true), 26);
    // The default colour is not in the table, so it can be matched only while the popup offers the
    // default entry.
    EXPECT_EQ(initialChoice(DefaultColourValue, true), Default);
    EXPECT_EQ(initialChoice(DefaultColourValue, false), None);
    // An unlisted colour highlights nothing, not even the custom entry.
    EXPECT_EQ(initialChoice(rgb(1, 2, 3), true), None);

    const Colour initial = rgb(1, 2, 3);
    EXPECT_EQ(colourOfChoice(26, initial), rgb(255, 255, 0));
    EXPECT_EQ(colourOfChoice(Default, initial), DefaultColourValue);
    // Custom names no colour by itself, so the initial one comes back; the same holds for no
    // choice and for 40, one past the last index.
    EXPECT_EQ(colourOfChoice(Custom, initial), initial);
    EXPECT_EQ(colourOfChoice(None, initial), initial);
    EXPECT_EQ(colourOfChoice(40, initial), initial);
}

} // namespace
} // namespace quorvalen::views
