#include "core/views/NotePlacement.h"

#include <algorithm>
#include <limits>

namespace quorvalen::views {

namespace {

// Rectangles come from window systems and stored items; sums are taken wide so that none can overflow.
using Wide = std::int64_t;

constexpr Wide NoteGap = 8;   // between a new note and its neighbour
constexpr Wide GridStep = 20; // of the places tried over the work area
constexpr Wide MaxGridColumns = 128;

std::int32_t narrow(Wide value)
{
    return static_cast<std::int32_t>(
        std::clamp<Wide>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Rect rectAt(Wide left, Wide top, Wide width, Wide height)
{
    return {narrow(left), narrow(top), narrow(left + width), narrow(top + height)};
}

// Empty rectangles cover nothing; touching edges do not overlap (right and bottom are exclusive).
bool intersects(const Rect& a, const Rect& b)
{
    return a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom && a.left < b.right
           && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The top left corner of a note's body.
struct Place
{
    Wide left;
    Wide top;
};

// A window with a margin of the gap, so that a new note never touches it.
Rect withGap(const Rect& window)
{
    return {narrow(Wide{window.left} - NoteGap + 1),
            narrow(Wide{window.top} - NoteGap + 1),
            narrow(Wide{window.right} + NoteGap - 1),
            narrow(Wide{window.bottom} + NoteGap - 1)};
}

// The windows of open notes from their bodies: the caption strip above each, and the gap around.
std::vector<Rect> noteWindows(const std::vector<Rect>& bodies, Wide caption)
{
    std::vector<Rect> windows;
    windows.reserve(bodies.size());
    for (const Rect& body : bodies) {
        windows.push_back(withGap({body.left, narrow(Wide{body.top} - caption), body.right, body.bottom}));
    }
    return windows;
}

double coveredArea(const Rect& a, const Rect& b)
{
    const Wide width = std::min<Wide>(a.right, b.right) - std::max<Wide>(a.left, b.left);
    const Wide height = std::min<Wide>(a.bottom, b.bottom) - std::max<Wide>(a.top, b.top);
    return width > 0 && height > 0 ? static_cast<double>(width) * static_cast<double>(height) : 0.0;
}

// Where places are measured from: the last note's body, or one centred on the pointer, or on the
// work area.
Place anchorOf(const NewNotePlace& place)
{
    const Wide half = DefaultNoteSize / 2;
    if (!place.openNotes.empty()) {
        return {place.openNotes.back().left, place.openNotes.back().top};
    }
    if (place.pointer) {
        return {Wide{place.pointer->x} - half, Wide{place.pointer->y} - half};
    }
    return {(Wide{place.workArea.left} + place.workArea.right) / 2 - half,
            (Wide{place.workArea.top} + place.workArea.bottom) / 2 - half};
}

// The anchor, the places beside every note and the main window (right, below, left, above), so
// that a place next to one is found exactly, and a grid over the work area.
std::vector<Place> candidatePlaces(const NewNotePlace& place, const Place& anchor, Wide caption)
{
    std::vector<Place> places{anchor};
    std::vector<Rect> neighbours;
    for (const Rect& body : place.openNotes) {
        neighbours.push_back({body.left, narrow(Wide{body.top} - caption), body.right, body.bottom});
    }
    if (place.mainFrame) {
        neighbours.push_back(*place.mainFrame);
    }
    const Wide size = DefaultNoteSize;
    for (const Rect& other : neighbours) {
        places.push_back({Wide{other.right} + NoteGap, Wide{other.top} + caption});
        places.push_back({other.left, Wide{other.bottom} + caption + NoteGap});
        places.push_back({Wide{other.left} - NoteGap - size, Wide{other.top} + caption});
        places.push_back({other.left, Wide{other.top} - NoteGap - size});
    }
    // Coarser on huge desktops, so the grid stays small.
    const Rect& area = place.workArea;
    const Wide stepX = std::max(GridStep, (Wide{area.right} - area.left) / MaxGridColumns);
    const Wide stepY = std::max(GridStep, (Wide{area.bottom} - area.top) / MaxGridColumns);
    for (Wide top = Wide{area.top} + caption; top + size <= area.bottom; top += stepY) {
        for (Wide left = area.left; left + size <= area.right; left += stepX) {
            places.push_back({left, top});
        }
        // The right edge too, which the steps may not reach.
        places.push_back({Wide{area.right} - size, top});
    }
    return places;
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

Rect defaultNoteRect(const NewNotePlace& place)
{
    const Rect& area = place.workArea;
    const Wide caption = std::max(place.captionHeight, 0);
    const Place anchor = anchorOf(place);
    const std::vector<Rect> notes = noteWindows(place.openNotes, caption);
    std::optional<Rect> mainFrame;
    if (place.mainFrame) {
        mainFrame = withGap(*place.mainFrame);
    }
    // Never over another note; then as little of the main window as can be (none while there is
    // room); then the nearest.
    std::optional<Place> best;
    double bestCover = 0;
    double bestDistance = 0;
    for (const Place& candidate : candidatePlaces(place, anchor, caption)) {
        const Rect window = rectAt(candidate.left, candidate.top - caption, DefaultNoteSize, DefaultNoteSize + caption);
        const bool inside = window.left >= area.left && window.top >= area.top && window.right <= area.right
                            && window.bottom <= area.bottom;
        if (!inside || std::any_of(notes.begin(), notes.end(), [&](const Rect& n) { return intersects(window, n); })) {
            continue;
        }
        const double cover = mainFrame ? coveredArea(window, *mainFrame) : 0.0;
        // In floating point: squares of desktop-wide distances would overflow.
        const auto dx = static_cast<double>(candidate.left - anchor.left);
        const auto dy = static_cast<double>(candidate.top - anchor.top);
        const double distance = dx * dx + dy * dy;
        if (!best || cover < bestCover || (cover == bestCover && distance < bestDistance)) {
            best = candidate;
            bestCover = cover;
            bestDistance = distance;
        }
    }
    if (best) {
        return rectAt(best->left, best->top, DefaultNoteSize, DefaultNoteSize);
    }
    // The desktop is full of notes: one caption down and right of the last, so both stay in reach.
    const Wide shift = place.openNotes.empty() ? 0 : std::max<Wide>(caption, NoteGap);
    const Wide left =
        std::clamp(anchor.left + shift, Wide{area.left}, std::max<Wide>(area.left, Wide{area.right} - DefaultNoteSize));
    const Wide top = std::clamp(anchor.top + shift,
                                Wide{area.top} + caption,
                                std::max<Wide>(Wide{area.top} + caption, Wide{area.bottom} - DefaultNoteSize));
    return rectAt(left, top, DefaultNoteSize, DefaultNoteSize);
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
