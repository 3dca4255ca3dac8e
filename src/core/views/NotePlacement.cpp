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
    const Wide size = DefaultNoteSize;
    const Wide caption = std::max(place.captionHeight, 0);
    // What a body at (left, top) covers, its caption strip included, and what is taken already.
    const auto windowAt = [&](Wide left, Wide top) { return rectAt(left, top - caption, size, size + caption); };
    // Each taken window with a margin of the gap, so that a new note never touches one.
    std::vector<Rect> taken;
    const auto reserve = [&taken](Wide left, Wide top, Wide right, Wide bottom) {
        taken.push_back({narrow(left - NoteGap + 1), narrow(top - NoteGap + 1), narrow(right + NoteGap - 1),
                         narrow(bottom + NoteGap - 1)});
    };
    for (const Rect& note : place.openNotes) {
        reserve(note.left, Wide{note.top} - caption, note.right, note.bottom);
    }
    if (place.mainFrame) {
        reserve(place.mainFrame->left, place.mainFrame->top, place.mainFrame->right, place.mainFrame->bottom);
    }
    const auto free = [&](Wide left, Wide top) {
        const Rect window = windowAt(left, top);
        if (window.left < area.left || window.top < area.top || window.right > area.right
            || window.bottom > area.bottom) {
            return false;
        }
        return std::none_of(taken.begin(), taken.end(), [&](const Rect& other) { return intersects(window, other); });
    };

    // The body the place is measured from: the last note's, or one centred on the pointer or the
    // work area.
    Wide anchorLeft = 0;
    Wide anchorTop = 0;
    if (!place.openNotes.empty()) {
        anchorLeft = place.openNotes.back().left;
        anchorTop = place.openNotes.back().top;
    } else if (place.pointer) {
        anchorLeft = Wide{place.pointer->x} - size / 2;
        anchorTop = Wide{place.pointer->y} - size / 2;
    } else {
        anchorLeft = (Wide{area.left} + area.right) / 2 - size / 2;
        anchorTop = (Wide{area.top} + area.bottom) / 2 - size / 2;
    }

    // Places beside every taken window first (right, below, left, above), so that a free place
    // next to one is found exactly, then a grid over the work area.
    std::vector<std::pair<Wide, Wide>> candidates{{anchorLeft, anchorTop}};
    std::vector<Rect> neighbours = place.openNotes;
    for (Rect& note : neighbours) {
        note.top = narrow(Wide{note.top} - caption);
    }
    if (place.mainFrame) {
        neighbours.push_back(*place.mainFrame);
    }
    for (const Rect& other : neighbours) {
        candidates.emplace_back(Wide{other.right} + NoteGap, Wide{other.top} + caption);
        candidates.emplace_back(other.left, Wide{other.bottom} + caption + NoteGap);
        candidates.emplace_back(Wide{other.left} - NoteGap - size, Wide{other.top} + caption);
        candidates.emplace_back(other.left, Wide{other.top} - NoteGap - size);
    }
    // Coarser on huge desktops, so the grid stays small.
    const Wide stepX = std::max(GridStep, (Wide{area.right} - area.left) / MaxGridColumns);
    const Wide stepY = std::max(GridStep, (Wide{area.bottom} - area.top) / MaxGridColumns);
    for (Wide top = Wide{area.top} + caption; top + size <= area.bottom; top += stepY) {
        for (Wide left = area.left; left + size <= area.right; left += stepX) {
            candidates.emplace_back(left, top);
        }
    }
    std::optional<std::pair<Wide, Wide>> best;
    double bestDistance = 0;
    for (const auto& [left, top] : candidates) {
        // In floating point: squares of desktop-wide distances would overflow.
        const auto dx = static_cast<double>(left - anchorLeft);
        const auto dy = static_cast<double>(top - anchorTop);
        const double distance = dx * dx + dy * dy;
        if ((!best || distance < bestDistance) && free(left, top)) {
            best = std::pair(left, top);
            bestDistance = distance;
        }
    }
    if (best) {
        return rectAt(best->first, best->second, size, size);
    }
    // The desktop is full: one caption down and right of the last note, so that both stay in reach.
    const Wide shift = place.openNotes.empty() ? 0 : std::max<Wide>(caption, NoteGap);
    const Wide left = std::clamp(anchorLeft + shift, Wide{area.left}, std::max<Wide>(area.left, Wide{area.right} - size));
    const Wide top = std::clamp(
        anchorTop + shift, Wide{area.top} + caption, std::max<Wide>(Wide{area.top} + caption, Wide{area.bottom} - size));
    return rectAt(left, top, size, size);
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
