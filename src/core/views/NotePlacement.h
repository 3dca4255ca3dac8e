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

// A point in screen pixels.
struct ScreenPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// What decides where a note that was never placed opens.
struct NewNotePlace
{
    Rect workArea;                      // the desktop minus panels, on the screen the note opens on
    std::optional<Rect> mainFrame;      // the main window's rectangle (frame included) while it is visible
    std::vector<Rect> openNotes;        // the bodies of the open notes, in opening order
    std::optional<ScreenPoint> pointer; // where the mouse pointer is, when it is on that screen
    int captionHeight = 0;              // the caption strip above a note's body
};

// The body of a note that was never placed: where nothing is yet, the nearest such place to the
// last note opened (beside it), or without open notes to the pointer, else to the work area's
// centre. It stays within the work area and covers neither another note (caption strip included)
// nor the main window; only when no such place is left does it go over them, a caption's height
// down and right of the last note.
Rect defaultNoteRect(const NewNotePlace& place);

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
