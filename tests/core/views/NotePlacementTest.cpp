/*
 * Checks where a new note is placed and how a moved note snaps to nearby edges. The placement
 * tests feed each result of defaultNoteRect back in as an open note, then verify that the windows,
 * captions included, stay in the work area and clear of each other and of the main window. The
 * snapping tests run tables of rectangles through snapNote, covering the threshold, the order that
 * settles ties and the screen limits. Both functions are finally given coordinates at the ends of
 * the 32-bit range.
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
const Rect WorkArea{0, 0, 1280, 770};

constexpr int Caption = 20;

// Opens notes one after another the way the note list does: each at the default place given the
// notes already open.
std::vector<Rect> openNotesInTurn(NewNotePlace place, int count)
{
    // place is a copy, so the caller's case keeps its own list of open notes. Each result must be
    // added before the next call, or every note would get the same spot.
    for (int i = 0; i < count; ++i) {
        place.openNotes.push_back(defaultNoteRect(place));
    }
    return place.openNotes;
}

// The window a note's body makes with its caption strip above it.
Rect withCaption(const Rect& body)
{
    // Notes are placed by their body, but the caption takes up screen space too, so the checks
    // compare this larger rectangle.
    return {body.left, body.top - Caption, body.right, body.bottom};
}

bool overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons: right and bottom lie just outside a rectangle, so windows that merely
    // touch do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
           && inner.bottom <= outer.bottom;
}

// Every new note lies within the work area, clear of the others and of the main window.
void expectClear(const std::vector<Rect>& notes, const NewNotePlace& place)
{
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].width(), DefaultNoteSize);
        EXPECT_TRUE(inside(withCaption(notes[i]), place.workArea));
        if (place.mainFrame) {
            EXPECT_FALSE(overlap(withCaption(notes[i]), *place.mainFrame));
        }
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(withCaption(notes[i]), withCaption(notes[j]))) << "over note " << j;
        }
    }
}

TEST(DefaultNoteRect, NearThePointerOrCentredWhenNoNoteIsOpen)
{
    // The work area's centre is (640, 385), and half of a 200-pixel note either way gives 540 to
    // 740 and 285 to 485.
    NewNotePlace place{WorkArea, std::nullopt, {}, std::nullopt, Caption};
    EXPECT_EQ(defaultNoteRect(place), (Rect{540, 285, 740, 485}));
    place.pointer = ScreenPoint{300, 400};
    EXPECT_EQ(defaultNoteRect(place), (Rect{200, 300, 400, 500})) << "centred on the pointer";
    // Centring on (5, 5) would put the left and top edges at -95. The left edge moves to 0 but the
    // top only to 20, leaving room for the caption above the body.
    place.pointer = ScreenPoint{5, 5};
    EXPECT_EQ(defaultNoteRect(place), (Rect{0, Caption, 200, Caption + 200})) << "pulled into the work area";
}

// Where the notes used to land on a main window at the left edge: over its menu and tree, each new
// one on the one before.
TEST(DefaultNoteRect, NewNotesGoBesideTheLastOneAndNeverOverTheMainWindow)
{
    struct Case
    {
        const char* what;
        NewNotePlace place;
        int room; // notes that surely fit clear of each other and the main window
    };
    // In the first case the strip right of the main window is 1280 - 900 = 380 wide, enough for
    // one column of 200-pixel notes. Three notes of 220 with captions and two gaps of 8 take 676
    // of the 770 pixels in height, so 3 is all that fits there. The other counts stay below what
    // their free space could hold.
    const std::vector<Case> cases = {
        {"main window at the left edge, pointer on it",
         {WorkArea, Rect{0, 0, 900, 700}, {}, ScreenPoint{100, 50}, Caption},
         3},
        {"main window in the middle", {WorkArea, Rect{300, 100, 1000, 600}, {}, ScreenPoint{640, 300}, Caption}, 4},
        {"panel on the left, no pointer", {Rect{48, 24, 1280, 770}, std::nullopt, {}, std::nullopt, Caption}, 12},
        {"a screen right of the first",
         {Rect{1280, 30, 2560, 800}, Rect{1280, 30, 1900, 500}, {}, std::nullopt, Caption},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> notes = openNotesInTurn(c.place, c.room);
        expectClear(notes, c.place);
    }
    // The second note is just right of the first, at its height.
    const std::vector<Rect> two = openNotesInTurn({WorkArea, std::nullopt, {}, std::nullopt, Caption}, 2);
    EXPECT_EQ(two[1], (Rect{two[0].right + 8, two[0].top, two[0].right + 208, two[0].bottom}));
}

// With no room beside it, a note covers as little of the main window as it can, at a screen edge.
TEST(DefaultNoteRect, ABigMainWindowIsCoveredAsLittleAsCanBe)
{
    // The strips left and right of the main window are each 190 wide, 10 short of a note, and
    // those above and below are lower than a note with its caption. Some overlap is therefore
    // unavoidable; the check allows up to 20 pixels of it at either side.
    const Rect main{190, 80, 1090, 704};
    const Rect note = defaultNoteRect({{0, 0, 1280, 800}, main, {}, ScreenPoint{640, 400}, Caption});
    EXPECT_TRUE(note.right <= main.left + 20 || note.left >= main.right - 20) << note.left << "," << note.top;
    EXPECT_EQ(note.width(), DefaultNoteSize);
}

TEST(DefaultNoteRect, AFullDesktopStacksNotesACaptionApart)
{
    // Four notes fill the work area; the fifth goes down and right of the last, still within it.
    const NewNotePlace full{{0, 0, 440, 470},
                            std::nullopt,
                            {{0, 20, 200, 220}, {208, 20, 408, 220}, {0, 248, 200, 448}, {208, 248, 408, 448}},
                            ScreenPoint{10, 10},
                            Caption};
    // The last note's corner (208, 248) moves by the caption height of 20 both ways. The result
    // ends at 428 and 468, just inside the 440 by 470 work area.
    EXPECT_EQ(defaultNoteRect(full), (Rect{228, 268, 428, 468}));
}

struct SnapCase
{
    const char* what;
    Rect note;
    std::vector<SnapCandidate> candidates;
    // The whole rectangle after snapping, or nullopt when the note is to stay where it is.
    std::optional<Rect> expected;
};

constexpr std::uint64_t Self = 1;
const Rect Note{100, 100, 300, 300};
// The screen takes part as an ordinary candidate, so its edges attract notes only in cases that
// list it. The width and height passed to snapNote are a separate limit that applies in every
// case.
const SnapCandidate Screen{99, {0, 0, ScreenWidth, ScreenHeight}};

TEST(SnapNote, EdgesWithinTheThresholdMeet)
{
    // An axis snaps only if the extents on the other axis overlap, and here touching counts: a
    // window starting at 300 still meets a note ending at 300, one starting at 301 does not. The
    // screen limit rejects the move as a whole. With the bottom at 799 and a window's top at 803,
    // the note would end at 803, beyond 800, so the valid shift from 100 to 96 is dropped as well.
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
    // Ties are settled by the note's edge first, then by candidate order, then by the candidate's
    // edge. In the first case both pairs are 3 pixels apart, 300 to 303 and 100 to 97; the left
    // edge wins although its window is listed second. A smaller distance overrides all of this: 1
    // pixel to 101 beats 5 pixels to 95.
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
    // Its width is 2^32 - 1, more than a 32-bit int can hold, so even measuring this rectangle
    // needs wider arithmetic.
    const Rect huge{low, low, high, high};
    const std::vector<SnapCandidate> candidates{{2, huge}, {3, {high - 1, low, high, low + 1}}};
    EXPECT_EQ(snapNote(huge, Self, candidates, std::numeric_limits<int>::max(), ScreenWidth, ScreenHeight),
              std::nullopt);
    // The left edges are 4294967195 apart. In 32 bits that difference would wrap to -101 and pass
    // for a near edge under the largest possible threshold.
    EXPECT_EQ(snapNote({low, 0, low + 200, 200},
                       Self,
                       {{2, {high - 100, 0, high, 200}}},
                       std::numeric_limits<int>::max(),
                       ScreenWidth,
                       ScreenHeight),
              std::nullopt);
    // The main window here has its top below its bottom. Only the note's width is checked, since
    // no position is meaningful for such input.
    const Rect placed = defaultNoteRect({huge, Rect{low, high, 0, 0}, {huge}, ScreenPoint{high, low}, Caption});
    EXPECT_EQ(placed.width(), DefaultNoteSize);
}

} // namespace
} // namespace quorvalen::views
