#include "core/views/NotePlacement.h"

#include <algorithm>
#include <limits>

namespace quorvalen::views {

namespace {

// Rectangles come from window systems and stored items; sums are taken wide so that none can overflow.
using Wide = std::int64_t;

std::int32_t narrow(Wide value)
{
    return static_cast<std::int32_t>(
        std::clamp<Wide>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Rect rectAt(Wide left, Wide top, Wide width, Wide height)
{
    return {narrow(left), narrow(top), narrow(left + width), narrow(top + height)};
}

Rect firstPlace(const Rect& workArea, const std::optional<Rect>& mainFrame)
{
    if (mainFrame) {
        return rectAt(
            Wide{mainFrame->left} - DefaultNoteSize, Wide{mainFrame->top} + 20, DefaultNoteSize, DefaultNoteSize);
    }
    const Wide centreX = (Wide{workArea.left} + workArea.right) / 2;
    const Wide centreY = (Wide{workArea.top} + workArea.bottom) / 2;
    const Wide half = DefaultNoteSize / 2;
    return rectAt(centreX - half, centreY - half, DefaultNoteSize, DefaultNoteSize);
}

// The place after one taken by a note of the same rectangle: to its right, else the start of the row
// below, else the work area's top-left corner. Rows start at the work area's left edge rather than at
// x = 0, which on a desktop with a panel on the left or a screen left of this one lies under the panel
// or off this screen.
Rect nextPlace(const Rect& taken, const Rect& workArea)
{
    const Wide width = Wide{taken.right} - taken.left;
    const Wide height = Wide{taken.bottom} - taken.top;
    if (Wide{taken.right} + width <= workArea.right) {
        return rectAt(Wide{taken.left} + width, taken.top, width, height);
    }
    if (Wide{taken.bottom} + height > workArea.bottom) {
        return rectAt(workArea.left, workArea.top, DefaultNoteSize, DefaultNoteSize);
    }
    return rectAt(workArea.left, Wide{taken.top} + height, DefaultNoteSize, DefaultNoteSize);
}

struct Span
{
    Wide low;
    Wide high;
};

using Axis = Span (*)(const Rect&);

Span horizontal(const Rect& rect)
{
    return {rect.left, rect.right};
}

Span vertical(const Rect& rect)
{
    return {rect.top, rect.bottom};
}

// Closed intervals, so a window that only touches the note's edge still counts.
bool overlaps(const Span& a, const Span& b)
{
    return a.low <= b.high && b.low <= a.high;
}

// How far the note moves along one axis so that the nearest pair of edges within the threshold meet.
// Pairs are tried note low edge before high edge, candidates top first, candidate low edge before high
// edge; a later pair wins only when strictly nearer, which settles ties.
Wide snapShift(const Rect& note,
               std::uint64_t self,
               const std::vector<SnapCandidate>& candidates,
               int threshold,
               Axis along,
               Axis across)
{
    const Span noteAlong = along(note);
    const Span noteAcross = across(note);
    std::optional<Wide> best;
    Wide shift = 0;
    for (const Wide noteEdge : {noteAlong.low, noteAlong.high}) {
        for (const SnapCandidate& candidate : candidates) {
            if (candidate.window == self || !overlaps(across(candidate.rect), noteAcross)) {
                continue;
            }
            const Span edges = along(candidate.rect);
            for (const Wide edge : {edges.low, edges.high}) {
                const Wide distance = edge > noteEdge ? edge - noteEdge : noteEdge - edge;
                if (distance <= threshold && (!best || distance < *best)) {
                    best = distance;
                    shift = edge - noteEdge;
                }
            }
        }
    }
    return shift;
}

} // namespace

Rect defaultNoteRect(const Rect& workArea, const std::optional<Rect>& mainFrame, const std::vector<Rect>& openNotes)
{
    // One walk in opening order: a place moved onto a note already passed stays there.
    Rect place = firstPlace(workArea, mainFrame);
    for (const Rect& note : openNotes) {
        if (note == place) {
            place = nextPlace(place, workArea);
        }
    }
    return place;
}

std::optional<Rect> snapNote(const Rect& note,
                             std::uint64_t self,
                             const std::vector<SnapCandidate>& candidates,
                             int threshold,
                             int screenWidth,
                             int screenHeight)
{
    const Wide dx = snapShift(note, self, candidates, threshold, horizontal, vertical);
    const Wide dy = snapShift(note, self, candidates, threshold, vertical, horizontal);
    if (dx == 0 && dy == 0) {
        return std::nullopt;
    }
    // A snap that would take the note past the screen's right or bottom edge is dropped whole, so the
    // note never ends half snapped.
    if (Wide{note.right} + dx > screenWidth || Wide{note.bottom} + dy > screenHeight) {
        return std::nullopt;
    }
    return Rect{narrow(Wide{note.left} + dx),
                narrow(Wide{note.top} + dy),
                narrow(Wide{note.right} + dx),
                narrow(Wide{note.bottom} + dy)};
}

} // namespace quorvalen::views
