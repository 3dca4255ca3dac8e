/*
 * Checks where a new note opens and how a dragged note snaps to nearby edges. defaultNoteRect
 * picks a 200 by 200 place from the work area, an optional main window and the notes already open,
 * and snapNote returns a moved rectangle or nothing when the note should stay. The two use
 * different bounds: placement follows the work area, while snapping is limited by the full screen
 * size. The last test drives both to the ends of the 32-bit range.
 */
#include "core/views/NotePlacement.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/ScreenGeometry.h"

namespace quorvalen::views {
namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 800;
// Thirty pixels shorter than the screen, so a mix-up of work area and screen height changes the
// expected positions.
const Rect WorkArea{0, 0, 1280, 770};

// Opens notes one after another the way the note list does: each at the default place given the
// notes already open.
std::vector<Rect> openNotesInTurn(const Rect& workArea, int count)
{
    std::vector<Rect> open;
    for (int i = 0; i < count; ++i) {
        // Order matters: the new place is compared with the open notes in the order they were
        // added.
        open.push_back(defaultNoteRect(workArea, std::nullopt, open));
    }
    return open;
}

TEST(DefaultNoteRect, LeftOfTheMainWindowOrCentredThenBackOnTheScreen)
{
    // The note's right edge meets the main window's left one, 150 - 200 = -50, and its top is 20
    // below the window's. The result may lie off the screen; fitting it is a separate step.
    const Rect besideMain = defaultNoteRect(WorkArea, Rect{150, 100, 900, 600}, {});
    EXPECT_EQ(besideMain, (Rect{-50, 120, 150, 320}));
    EXPECT_EQ(fitRectToScreen(besideMain, ScreenWidth, ScreenHeight), (Rect{0, 120, 200, 320}));

    // Centred in the work area: (1280 - 200) / 2 = 540 and (770 - 200) / 2 = 285.
    EXPECT_EQ(defaultNoteRect(WorkArea, std::nullopt, {}), (Rect{540, 285, 740, 485}));
    // Integer halves of a work area that starts on a screen right of the first one.
    EXPECT_EQ(defaultNoteRect({1280, 30, 2561, 800}, std::nullopt, {}), (Rect{1820, 315, 2020, 515}));
}

TEST(DefaultNoteRect, NotesOpenedInTurnLineUpAndWrap)
{
    EXPECT_EQ(openNotesInTurn(WorkArea, 3),
              (std::vector<Rect>{{540, 285, 740, 485}, {740, 285, 940, 485}, {940, 285, 1140, 485}}));

    // 1140 + 200 passes the right edge: next row at the left edge, and when that row would pass the
    // bottom, the top-left corner.
    const Rect narrowArea{0, 0, 1200, 700};
    // The first three notes start at 500, 700 and 900. A fourth at 1100 would end at 1300, past
    // 1200, so it drops to the left edge at 250 + 200 = 450.
    EXPECT_EQ(openNotesInTurn(narrowArea, 4).back(), (Rect{0, 450, 200, 650}));
    const Rect shallowArea{0, 0, 1200, 590};
    // The first top is 195, so the next row would end at 595, past 590.
    EXPECT_EQ(openNotesInTurn(shallowArea, 4).back(), (Rect{0, 0, 200, 200}));

    // With a panel on the left (or another screen left of this one) rows start at the work area's edge.
    const Rect panelLeft{48, 24, 1200, 600};
    // The first top is 212, so the next row would end at 612, past 600; the deeper area below has
    // room for its row from 512 to 712.
    EXPECT_EQ(openNotesInTurn(panelLeft, 4).back(), (Rect{48, 24, 248, 224}));
    const Rect panelLeftDeep{48, 24, 1200, 800};
    EXPECT_EQ(openNotesInTurn(panelLeftDeep, 4).back(), (Rect{48, 512, 248, 712}));
}

TEST(DefaultNoteRect, EachOpenNoteIsComparedOnceInOpeningOrder)
{
    const Rect first{540, 285, 740, 485};
    const Rect second{740, 285, 940, 485};
    // The second place is passed before the first moves onto it, so the new note lands on it.
    EXPECT_EQ(defaultNoteRect(WorkArea, std::nullopt, {second, first}), second);
    // A note of another size at the same corner does not take the place.
    EXPECT_EQ(defaultNoteRect(WorkArea, std::nullopt, {{540, 285, 760, 485}}), first);
}

// One snapping situation; an empty expected value means that the note is not moved.
struct SnapCase
{
    const char* what;
    Rect note;
    std::vector<SnapCandidate> candidates;
    std::optional<Rect> expected;
};

// A candidate with the same id as the dragged note is passed over; otherwise the note's own old
// edges could hold it.
constexpr std::uint64_t Self = 1;
const Rect Note{100, 100, 300, 300};
// The screen takes part as an ordinary candidate, so its edges attract a note only in cases that
// list it.
const SnapCandidate Screen{99, {0, 0, ScreenWidth, ScreenHeight}};

TEST(SnapNote, EdgesWithinTheThresholdMeet)
{
    // The axes are judged separately, and a pair of edges counts only if the two rectangles
    // overlap or touch along the other axis. In the case with the bottom past the screen, the left
    // edge could move from 100 to 96, but the bottom would go from 799 to 803, beyond 800, so the
    // whole move is refused.
    const SnapCase cases[] = {
        {"4 px right of a window's right edge", Note, {{2, {0, 50, 96, 400}}}, Rect{96, 100, 296, 300}},
        {"7 px is too far", Note, {{2, {0, 50, 93, 400}}}, std::nullopt},
        {"3 px from the screen's right edge", {1077, 100, 1277, 300}, {Screen}, Rect{1080, 100, 1280, 300}},
        {"both axes at the screen's corner", {3, 4, 203, 204}, {Screen}, Rect{0, 0, 200, 200}},
        {"top below a window's bottom", Note, {{2, {150, 0, 600, 95}}}, Rect{100, 95, 300, 295}},
        {"bottom onto a window's top", Note, {{2, {0, 302, 400, 500}}}, Rect{100, 102, 300, 302}},
        {"already flush stays", Note, {{2, {0, 50, 100, 400}}}, std::nullopt},
        {"the note itself is skipped", Note, {{Self, {0, 50, 96, 400}}}, std::nullopt},
        {"no vertical overlap, no horizontal snap", Note, {{2, {0, 301, 96, 400}}}, std::nullopt},
        {"touching extents overlap", Note, {{2, {0, 300, 96, 400}}}, Rect{96, 100, 296, 300}},
        {"no horizontal overlap, no vertical snap", Note, {{2, {301, 0, 500, 97}}}, std::nullopt},
        {"bottom past the screen: not even the horizontal part",
         {100, 599, 300, 799},
         {{2, {0, 400, 96, 803}}, {3, {150, 803, 400, 900}}},
         std::nullopt},
        {"right edge past the screen", {1080, 100, 1277, 300}, {{2, {1282, 0, 1400, 400}}}, std::nullopt},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(snapNote(c.note, Self, c.candidates, NoteSnapThreshold, ScreenWidth, ScreenHeight), c.expected)
            << c.what;
    }
}

TEST(SnapNote, NearestPairWinsAndTiesGoToTheFirstTried)
{
    const SnapCandidate leftAt98{2, {0, 0, 98, 400}};
    const SnapCandidate leftAt102{3, {0, 0, 102, 400}};
    // The smallest distance wins, and a tie goes to the pair tried first. The note's left edge is
    // tried against the candidates before its right edge: in the first case both are 3 pixels
    // away, and the later candidate wins because it meets the left edge. Within one note edge the
    // candidates' order decides, then the candidate's left edge before its right.
    const SnapCase cases[] = {
        {"note's left edge before its right edge",
         Note,
         {{2, {303, 0, 500, 400}}, {3, {0, 0, 97, 400}}},
         Rect{97, 100, 297, 300}},
        {"earlier candidate first", Note, {leftAt98, leftAt102}, Rect{98, 100, 298, 300}},
        {"earlier candidate first, swapped", Note, {leftAt102, leftAt98}, Rect{102, 100, 302, 300}},
        {"candidate's left edge before its right edge", Note, {{2, {98, 0, 102, 400}}}, Rect{98, 100, 298, 300}},
        {"a later, strictly nearer pair wins",
         Note,
         {{2, {0, 0, 95, 400}}, {3, {0, 0, 101, 400}}},
         Rect{101, 100, 301, 300}},
        {"vertically: note's top before its bottom",
         Note,
         {{2, {0, 302, 400, 500}}, {3, {0, 0, 400, 98}}},
         Rect{100, 98, 300, 298}},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(snapNote(c.note, Self, c.candidates, NoteSnapThreshold, ScreenWidth, ScreenHeight), c.expected)
            << c.what;
    }
}

TEST(SnapNote, ExtremeCoordinatesDoNotOverflow)
{
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    const Rect huge{low, low, high, high};
    const std::vector<SnapCandidate> candidates{{2, huge}, {3, {high - 1, low, high, low + 1}}};
    // The distance from lowest to highest is 4294967295, too large for 32 bits. Wrapped to -1 it
    // would look very near, so even the largest threshold must find no match.
    EXPECT_EQ(snapNote(huge, Self, candidates, std::numeric_limits<int>::max(), ScreenWidth, ScreenHeight),
              std::nullopt);
    // Here the gap between the left edges is 4294967195, which would wrap to -101 and pass as
    // close.
    EXPECT_EQ(snapNote({low, 0, low + 200, 200},
                       Self,
                       {{2, {high - 100, 0, high, 200}}},
                       std::numeric_limits<int>::max(),
                       ScreenWidth,
                       ScreenHeight),
              std::nullopt);
    // Placing the note left of this window would go 200 below the lowest value, and 20 under its
    // top would pass the highest; both coordinates stop at the limit instead.
    const Rect corner = defaultNoteRect(huge, Rect{low, high, 0, 0}, {});
    EXPECT_EQ(corner.left, low);
    EXPECT_EQ(corner.top, high);
}

} // namespace
} // namespace quorvalen::views
