#include "core/views/NoteColours.h"

#include <cstddef>

namespace quorvalen::views {

namespace {

constexpr int FirstCell = 0;
constexpr int LastCell = ColourCount - 1;

struct Entries
{
    bool hasDefault;
    bool hasCustom;

    // Walking forward (Down, Right) off the end of the grid.
    [[nodiscard]] int pastLast() const
    {
        if (hasCustom) {
            return choice::CustomEntry;
        }
        return hasDefault ? choice::DefaultEntry : FirstCell;
    }
    // Walking backward (Up, Left) off the start of the grid.
    [[nodiscard]] int beforeFirst() const
    {
        if (hasDefault) {
            return choice::DefaultEntry;
        }
        return hasCustom ? choice::CustomEntry : LastCell;
    }
    // Forward from an entry: the default entry leads into the grid, the custom entry wraps to it.
    [[nodiscard]] int forwardFromEntry(int entry) const
    {
        return entry == choice::CustomEntry && hasDefault ? choice::DefaultEntry : FirstCell;
    }
    // Backward from an entry: the default entry wraps to the custom entry, which leads into the grid.
    [[nodiscard]] int backwardFromEntry(int entry) const
    {
        return entry == choice::DefaultEntry && hasCustom ? choice::CustomEntry : LastCell;
    }
};

bool isCell(int index)
{
    return index >= FirstCell && index <= LastCell;
}

// Anything the popup cannot show is treated as nothing highlighted.
int normalised(int current, const Entries& entries)
{
    if (isCell(current) || (current == choice::DefaultEntry && entries.hasDefault)
        || (current == choice::CustomEntry && entries.hasCustom)) {
        return current;
    }
    return choice::None;
}

int stepForward(int current, int stride, const Entries& entries)
{
    if (current == choice::None) {
        return entries.pastLast();
    }
    if (!isCell(current)) {
        return entries.forwardFromEntry(current);
    }
    return current + stride <= LastCell ? current + stride : entries.pastLast();
}

int stepBackward(int current, int stride, const Entries& entries)
{
    if (current == choice::None) {
        return entries.beforeFirst();
    }
    if (!isCell(current)) {
        return entries.backwardFromEntry(current);
    }
    return current - stride >= FirstCell ? current - stride : entries.beforeFirst();
}

} // namespace

int colourPopupStep(int current, StepDirection direction, bool hasDefaultEntry, bool hasCustomEntry)
{
    const Entries entries{hasDefaultEntry, hasCustomEntry};
    const int from = normalised(current, entries);
    switch (direction) {
    case StepDirection::Down:
        return stepForward(from, ColourColumns, entries);
    case StepDirection::Right:
        return stepForward(from, 1, entries);
    case StepDirection::Up:
        return stepBackward(from, ColourColumns, entries);
    case StepDirection::Left:
        return stepBackward(from, 1, entries);
    }
    return from;
}

int initialChoice(Colour colour, bool hasDefaultEntry)
{
    if (colour == DefaultColourValue) {
        return hasDefaultEntry ? choice::DefaultEntry : choice::None;
    }
    for (int i = FirstCell; i <= LastCell; ++i) {
        if (ColourTable[static_cast<std::size_t>(i)].colour == colour) {
            return i;
        }
    }
    return choice::None;
}

Colour colourOfChoice(int index, Colour initial)
{
    if (index == choice::DefaultEntry) {
        return DefaultColourValue;
    }
    return isCell(index) ? ColourTable[static_cast<std::size_t>(index)].colour : initial;
}

} // namespace quorvalen::views
