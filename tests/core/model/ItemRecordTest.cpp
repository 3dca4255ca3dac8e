/*
 * Pins down the byte layout of a single to-do item record by comparing written items with a record
 * spelled out by hand and by reading records back. Calling serialize writes or reads depending on
 * the archive it is given, and the format tag picks the current layout or an earlier one that
 * lacks two flags. The fixture item and the fixture bytes describe the same record, so a change to
 * the order or width of a field has to be made in both. Other tests cover truncated and overlong
 * input, reminder defaults, priority texts and the comparison functions.
 */
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoItem.h"
#include "support/FakeClock.h"
#include "support/ItemBuilder.h"
#include "support/ItemFields.h"

namespace quorvalen::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ItemBuilder;

// One item with a distinct value in every field, and its record written out by hand.
CToDoItem fixtureItem()
{
    CToDoItem item;
    item.id = 7;
    item.created = 1'600'000'000;
    item.priority = 2;
    item.title = "Buy milk";
    item.message = "2 l";
    item.inQuickList = true;
    item.noteShown = false;
    // The negative top checks that coordinates are signed: -20 is stored as EC FF FF FF.
    item.noteRect = {10, -20, 300, 400};
    item.backgroundColour = 0x0080FFFF;
    item.textColour = 0x00112233;
    // Cleared first, so nothing of the font that a new item starts with can reach the expected
    // bytes.
    item.noteFont = {};
    item.noteFont.charSet = 1;
    item.noteFont.clipPrecision = 2;
    item.noteFont.escapement = 3;
    item.noteFont.setFace("Sans");
    item.noteFont.height = -13;
    item.noteFont.italic = 1;
    item.noteFont.orientation = 4;
    item.noteFont.outPrecision = 5;
    item.noteFont.pitchAndFamily = 6;
    item.noteFont.quality = 7;
    item.noteFont.strikeOut = 8;
    item.noteFont.underline = 9;
    item.noteFont.weight = 700;
    item.noteFont.width = 10;
    item.done = true;
    item.reminder.dueTime = 0xF0000000; // after 2038
    item.reminder.lead = 600;
    item.reminder.displayMessage = true;
    item.reminder.playSound = false;
    item.reminder.enabled = true;
    item.reminder.repeat = 3;
    item.reminder.email = true;
    item.reminder.showNote = true;
    item.alwaysOnTop = true;
    return item;
}

// Where the show-note flag starts; the earlier layout ends the reminder record just before it.
constexpr std::size_t ShowNoteOffset = 122;

// Numbers are stored low byte first: 1600000000 is 0x5F5E1000 and becomes 00 10 5E 5F. Flags of
// the item and its reminder take four bytes each, while italic, underline and strike-out take one.
// Texts are a length byte followed by the characters, without a terminator. The array is built
// once and shared by reference, so tests that alter it take a copy.
const Bytes& fixtureBytes()
{
    static const Bytes bytes = {
        0x07, 0,    0,    0,                                 // id
        0x00, 0x10, 0x5E, 0x5F,                              // created 1600000000
        0x02, 0,    0,    0,                                 // priority
        0x08, 'B',  'u',  'y',  ' ',  'm',  'i',  'l',  'k', // title
        0x03, '2',  ' ',  'l',                               // message
        0x01, 0,    0,    0,                                 // in QuickList
        0x00, 0,    0,    0,                                 // note shown
        0x0A, 0,    0,    0,    0xEC, 0xFF, 0xFF, 0xFF,      // note rectangle left, top
        0x2C, 0x01, 0,    0,    0x90, 0x01, 0,    0,         //   right, bottom
        0xFF, 0xFF, 0x80, 0x00,                              // background colour
        0x33, 0x22, 0x11, 0x00,                              // text colour
        0x01,                                                // font: character set
        0x02,                                                //   clip precision
        0x03, 0,    0,    0,                                 //   escapement
        0x04, 'S',  'a',  'n',  's',                         //   face name, no zero
        0xF3, 0xFF, 0xFF, 0xFF,                              //   height
        0x01,                                                //   italic
        0x04, 0,    0,    0,                                 //   orientation
        0x05,                                                //   output precision
        0x06,                                                //   pitch and family
        0x07,                                                //   quality
        0x08,                                                //   strike-out
        0x09,                                                //   underline
        0xBC, 0x02, 0,    0,                                 //   weight
        0x0A, 0,    0,    0,                                 //   width
        0x01, 0,    0,    0,                                 // done
        0x00, 0x00, 0x00, 0xF0,                              // reminder: due time
        0x58, 0x02, 0,    0,                                 //   lead
        0x01, 0,    0,    0,                                 //   display message
        0x00, 0,    0,    0,                                 //   play sound
        0x01, 0,    0,    0,                                 //   enabled
        0x03, 0,    0,    0,                                 //   repeat kind
        0x01, 0,    0,    0,                                 //   e-mail
        0x01, 0,    0,    0,                                 //   show note (current layout only)
        0x01, 0,    0,    0,                                 // always on top (current layout only)
    };
    return bytes;
}

// The fixture in the earlier layout: no show-note flag and no always-on-top flag.
Bytes earlierFixtureBytes()
{
    // The show-note flag is cut out of the middle first, which leaves always-on-top as the last
    // four bytes for the resize to drop. The 130 bytes shrink to 122, which here are simply the
    // first 122 bytes of the current record.
    Bytes bytes = fixtureBytes();
    bytes.erase(bytes.begin() + ShowNoteOffset, bytes.begin() + ShowNoteOffset + 4);
    bytes.resize(bytes.size() - 4);
    return bytes;
}

// The tag is not written into the record, so whoever reads the bytes has to supply the matching
// one.
Bytes write(const CToDoItem& item, std::string_view tag)
{
    ArchiveWriter out;
    item.serialize(out, tag);
    return out.takeBytes();
}

TEST(ItemRecord, FixtureItemIsWrittenByteForByte)
{
    // The two flags of four bytes each follow the first 122 bytes, 130 in total. This is fatal on
    // failure because the earlier fixture is cut out by these offsets.
    ASSERT_EQ(fixtureBytes().size(), ShowNoteOffset + 8);
    EXPECT_EQ(write(fixtureItem(), CurrentFormatTag), fixtureBytes());
    EXPECT_EQ(write(fixtureItem(), EarlierFormatTag), earlierFixtureBytes());
    // Any tag that is not exactly the current one selects the earlier layout.
    EXPECT_EQ(write(fixtureItem(), "{6f1c2a94-3b7e-4d52-9a0c-5e8b71d2f403}"), earlierFixtureBytes());
    EXPECT_EQ(write(fixtureItem(), ""), earlierFixtureBytes());
}

TEST(ItemRecord, FixtureBytesReadBackIntoTheFixtureItem)
{
    ArchiveReader in(fixtureBytes());
    CToDoItem item;
    item.serialize(in, CurrentFormatTag);
    ASSERT_TRUE(in.ok());
    // Together with ok this proves an exact fit: ok means that no read ran out of bytes, atEnd
    // that none were left over.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(item, fixtureItem());
    // The top bit of the stored value is set, so reading it as a signed 32-bit number would give a
    // negative time.
    EXPECT_EQ(item.reminder.dueTime, Time{4026531840});
}

// The sizes follow from the fixture: taking away the 8, 3 and 4 characters of its texts turns 130
// into 115, and the earlier layout is 8 bytes shorter still. The title length sits at 12, behind
// three fields of four bytes.
TEST(ItemRecord, EmptyItemSizes)
{
    CToDoItem item;
    // Emptied explicitly, so that the sizes do not depend on the face name a new item starts with.
    item.noteFont.setFace("");
    const Bytes earlier = write(item, EarlierFormatTag);
    const Bytes current = write(item, CurrentFormatTag);
    EXPECT_EQ(earlier.size(), 107U);
    EXPECT_EQ(current.size(), 115U);
    EXPECT_EQ(current[12], 0); // empty title: one byte
    EXPECT_EQ(current[13], 0); // empty message
    EXPECT_EQ(current[52], 0); // empty face name: the single byte 0
}

// Reading an earlier record does not reset the two flags, so the result depends on what the object
// held before. The second half therefore reads into a fresh item, whose flags are false.
TEST(ItemRecord, EarlierLayoutKeepsTheTwoNewerFlagsAndWritesThemAsFalseLater)
{
    const Bytes earlier = earlierFixtureBytes();
    {
        ArchiveReader in(earlier);
        CToDoItem item;
        item.alwaysOnTop = true;
        item.reminder.showNote = true;
        item.serialize(in, EarlierFormatTag);
        ASSERT_TRUE(in.ok() && in.atEnd());
        EXPECT_TRUE(item.alwaysOnTop); // not in the record: kept as it was
        EXPECT_TRUE(item.reminder.showNote);
    }
    ArchiveReader in(earlier);
    CToDoItem fresh;
    fresh.serialize(in, EarlierFormatTag);
    ASSERT_TRUE(in.ok() && in.atEnd());
    Bytes expected = fixtureBytes();
    // Both flags are 1 in the fixture. Zeroing bytes 122 to 125 and the last four gives what an
    // item with both flags off must write.
    std::fill_n(expected.begin() + ShowNoteOffset, 4, 0);
    std::fill_n(expected.end() - 4, 4, 0);
    EXPECT_EQ(write(fresh, CurrentFormatTag), expected);
}

// Lengths 0 to 129 must all fail. The telling one is 122: those bytes form a complete record in
// the earlier layout, yet under the current tag the absent flags are an error and are not filled
// with defaults.
TEST(ItemRecord, ReadingFailsAtEveryCutPoint)
{
    const Bytes whole = fixtureBytes();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The span only points into the vector, which therefore has to stay alive and unchanged
        // while the reader is used.
        const std::span<const std::uint8_t> part = std::span(whole).first(cut);
        ArchiveReader in(part);
        CToDoItem item;
        item.serialize(in, CurrentFormatTag);
        EXPECT_FALSE(in.ok());
    }
}

TEST(ItemRecord, LongFaceNameIsCutOnReading)
{
    // An empty item with a 31-byte face name, its name then made 40 bytes long.
    CToDoItem item;
    // The longest name that is kept whole, since the last element of the face array is reserved
    // for the terminating zero.
    item.noteFont.setFace(std::string(31, 'F'));
    item.noteFont.height = -13;
    item.alwaysOnTop = true;
    Bytes record = write(item, CurrentFormatTag);
    // The same position as in the empty item, because title and message are empty here too. The
    // assertion below catches a layout change that would move it.
    constexpr std::size_t FaceLength = 52;
    ASSERT_EQ(record[FaceLength], 31);
    record[FaceLength] = 40;
    // The extra bytes go in at offset 84, behind the length byte and the 31 letters, so that the
    // new length of 40 matches what is there. A reader that stopped after 31 would take the first
    // G bytes for the height.
    record.insert(record.begin() + FaceLength + 1 + 31, 9, 'G');

    ArchiveReader in(record);
    CToDoItem read;
    read.serialize(in, CurrentFormatTag);
    ASSERT_TRUE(in.ok() && in.atEnd());
    EXPECT_EQ(read.noteFont.face(), std::string(31, 'F'));
    EXPECT_EQ(read.noteFont.faceName.back(), '\0');
    EXPECT_EQ(read.noteFont.height, -13); // everything after the name is still in place
    EXPECT_TRUE(read.alwaysOnTop);
}

// The round-trip test depends on this: a field that serialize forgot would go unnoticed if the
// full item held the default value there. Both ways of building a plain item are compared, since
// their defaults may differ.
TEST(ItemRecord, TheFullItemHasNoFieldAtItsDefault)
{
    const CToDoItem full = ItemBuilder().everyField();
    for (const CToDoItem& plain : {CToDoItem(), CToDoItem(NoteDefaults{}, 0)}) {
        std::vector<std::string> atDefault;
        // Names are collected instead of failing at the first match, so one run lists all the
        // fields that still need a distinct value.
        test::forEachField(
            [&](std::string_view name, const auto& field, const auto& fresh) {
                if (field == fresh) {
                    atDefault.emplace_back(name);
                }
            },
            full,
            plain);
        EXPECT_EQ(atDefault, std::vector<std::string>{});
    }
}

TEST(ItemRecord, EveryFieldRoundTripsInTheCurrentLayout)
{
    const CToDoItem full = ItemBuilder().everyField();
    const Bytes bytes = write(full, CurrentFormatTag);
    ArchiveReader in(bytes);
    CToDoItem read;
    read.serialize(in, CurrentFormatTag);
    ASSERT_TRUE(in.ok() && in.atEnd());
    EXPECT_EQ(read, full);
}

// The values stand on both sides of the signed 32-bit limit, 0x7FFFFFFF in 2038, and go up to the
// largest that four unsigned bytes can hold, in 2106.
TEST(ItemRecord, TimesUpTo2106RoundTrip)
{
    for (const Time time : {Time{0}, Time{0x7FFFFFFF}, Time{0x80000000}, Time{0xF0000000}, Time{0xFFFFFFFF}}) {
        SCOPED_TRACE(time);
        const CToDoItem item = ItemBuilder().created(time).due(time);
        const Bytes bytes = write(item, CurrentFormatTag);
        ArchiveReader in(bytes);
        CToDoItem read;
        read.serialize(in, CurrentFormatTag);
        EXPECT_EQ(read.created, time);
        EXPECT_EQ(read.reminder.dueTime, time);
    }
}

// A stand-alone reminder is due when it is made, which only a clock can tell: one cannot be made
// without the time. Inside a new item it starts undated.
TEST(ItemRecord, StandAloneReminderIsDueWhenMadeAndANewItemIsUndated)
{
    // Checked while compiling, so adding a default constructor breaks the build and not just this
    // test.
    static_assert(!std::is_default_constructible_v<CReminderSpec>);
    test::FakeClock clock;
    clock.set(1'700'000'000);
    const CReminderSpec reminder(clock.now());
    EXPECT_EQ(reminder.dueTime, 1'700'000'000);
    EXPECT_TRUE(reminder.displayMessage && reminder.playSound);
    EXPECT_FALSE(reminder.email || reminder.showNote || reminder.enabled);
    EXPECT_EQ(reminder.lead, 0);
    EXPECT_EQ(reminder.repeat, 0);

    // Even an item built with the current clock time gets a reminder with due time 0, which counts
    // as having no due date.
    for (const CToDoItem& item : {CToDoItem(), CToDoItem(NoteDefaults{}, clock.now())}) {
        EXPECT_FALSE(item.hasDueDate());
        EXPECT_EQ(item.reminder, CReminderSpec(0));
    }
}

// Names exist for 0 to 3. Numbers on either side, such as 4 and -1, fall back to "Unknown" instead
// of indexing outside the known range.
TEST(ItemRecord, PriorityText)
{
    const std::vector<std::pair<std::int32_t, std::string_view>> cases = {
        {0, "None"}, {1, "Low"}, {2, "Normal"}, {3, "High"}, {4, "Unknown"}, {7, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [priority, text] : cases) {
        EXPECT_EQ(priorityText(priority), text) << priority;
    }
    // An unknown priority is kept as it is.
    const Bytes bytes = write(ItemBuilder().priority(7), CurrentFormatTag);
    ArchiveReader in(bytes);
    CToDoItem read;
    read.serialize(in, CurrentFormatTag);
    EXPECT_EQ(read.priority, 7);
}

// The expected value is 1 when a goes before b, -1 when b goes before a, and 0 for a tie. That is
// the reverse of the sign used by strcmp, so these functions cannot be passed unchanged where that
// convention is expected.
struct OrderCase
{
    const char* what;
    int (*order)(const CToDoItem&, const CToDoItem&);
    CToDoItem a;
    CToDoItem b;
    int expected;
};

// Most pairs are also tried with the smaller value second, so a function that ignored one side
// would be caught. In "bytes unsigned", the letter ä starts with byte 0xC3 in UTF-8 and comes
// after z at 0x7A, while a signed char would make it negative and put it first. Priority -1
// likewise counts as 4294967295 and goes after 3.
TEST(ItemRecord, OrderingFunctions)
{
    const std::vector<OrderCase> cases = {
        {"both undated", orderByDueTime, ItemBuilder(), ItemBuilder(), 0},
        {"undated first", orderByDueTime, ItemBuilder(), ItemBuilder().due(5), 1},
        {"undated first, swapped", orderByDueTime, ItemBuilder().due(5), ItemBuilder(), -1},
        {"earlier first", orderByDueTime, ItemBuilder().due(5), ItemBuilder().due(9), 1},
        {"later second", orderByDueTime, ItemBuilder().due(9), ItemBuilder().due(5), -1},
        {"same due time", orderByDueTime, ItemBuilder().due(9), ItemBuilder().due(9), 0},
        {"after 2038 is later", orderByDueTime, ItemBuilder().due(0xF0000000), ItemBuilder().due(5), -1},
        {"capitals before small", orderByTitle, ItemBuilder().title("B"), ItemBuilder().title("a"), 1},
        {"bytes unsigned", orderByTitle, ItemBuilder().title("ä"), ItemBuilder().title("z"), -1},
        {"prefix first", orderByTitle, ItemBuilder().title("ab"), ItemBuilder().title("abc"), 1},
        {"same title", orderByTitle, ItemBuilder().title("x"), ItemBuilder().title("x"), 0},
        {"message", orderByMessage, ItemBuilder().message("b"), ItemBuilder().message("a"), -1},
        {"message equal", orderByMessage, ItemBuilder().message("a"), ItemBuilder().message("a"), 0},
        {"none before high", orderByPriority, ItemBuilder().priority(0), ItemBuilder().priority(3), 1},
        {"high after low", orderByPriority, ItemBuilder().priority(3), ItemBuilder().priority(1), -1},
        {"negative is a huge unsigned", orderByPriority, ItemBuilder().priority(-1), ItemBuilder().priority(3), -1},
        {"same priority", orderByPriority, ItemBuilder().priority(2), ItemBuilder().priority(2), 0},
        {"open before done", orderByStatus, ItemBuilder(), ItemBuilder().done(), 1},
        {"done after open", orderByStatus, ItemBuilder().done(), ItemBuilder(), -1},
        {"both done", orderByStatus, ItemBuilder().done(), ItemBuilder().done(), 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(c.order(c.a, c.b), c.expected) << c.what;
    }
}

} // namespace
} // namespace quorvalen::model
