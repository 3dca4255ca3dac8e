#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/Types.h"

namespace quorvalen::views {

// A visible top-level window and its window rectangle (frame included).
struct SnapCandidate
{
    std::uint64_t window = 0;
    Rect rect;
};

constexpr int NoteSnapThreshold = 6;
constexpr int DefaultNoteSize = 200;

// The place of a note that was never placed. workArea: the desktop minus panels. mainFrame: the main
// window's rectangle while it is visible. openNotes: the window rectangles of the open notes, in opening
// order; a place already taken moves the note one note further right, or to the start of the next row.
Rect defaultNoteRect(const Rect& workArea, const std::optional<Rect>& mainFrame, const std::vector<Rect>& openNotes);

// Where a released note goes: the moved rectangle, or nothing when it stays. `note` is the note's window
// rectangle, `self` its window id (skipped among the candidates), candidates in stacking order, top first.
// An edge within `threshold` pixels of a candidate's edge lands on it; a move that would take the note's
// right or bottom edge off the screen is not made at all.
std::optional<Rect> snapNote(const Rect& note,
                             std::uint64_t self,
                             const std::vector<SnapCandidate>& candidates,
                             int threshold,
                             int screenWidth,
                             int screenHeight);

// The visible top-level windows of the desktop, top first, with a candidate covering the whole screen(s)
// so notes also snap to screen edges.
class DesktopWindows
{
public:
    virtual ~DesktopWindows() = default;
    virtual std::vector<SnapCandidate> visibleWindows() const = 0;
};

} // namespace quorvalen::views
