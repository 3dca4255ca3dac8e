/*
 * Pins down the byte format of archives: little-endian numbers of fixed width and texts that carry
 * their length in front. The tests go from exact layouts through the text forms to input that is
 * cut short or claims too much. A failed read makes ok() false for good and later reads give zero
 * or empty values, so a caller can read a whole record and check once at the end.
 */
#include "core/model/Archive.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationProbe.h"

namespace quorvalen::model {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Archive, PrimitivesAreLittleEndianBackToBack)
{
    ArchiveWriter out;
    out.writeByte(0xAB);
    out.writeWord(0x1234);
    out.writeDword(0x12345678);
    out.writeLong(-2);
    out.writeFlag(true);
    out.writeFlag(false);
    out.writeTime(0xF0000000);
    out.writeTime(0x1'0000'0005); // only the low 32 bits are stored
    out.writeRect({1, -1, 0x100, 2});
    // Flags take four bytes each and a rect is four signed longs in a row, so 0x100 comes out as
    // 00 01 00 00. Nothing in the bytes tells one type from another, so reads must follow the
    // order of the writes.
    const Bytes expected = {0xAB, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0,
                            0,    0,    0,    0,    0,    0,    0,    0xF0, 5,    0,    0,    0, 1, 0, 0,
                            0,    0xFF, 0xFF, 0xFF, 0xFF, 0,    1,    0,    0,    2,    0,    0, 0};
    ASSERT_EQ(out.bytes(), expected);

    ArchiveReader in(expected);
    EXPECT_EQ(in.readByte(), 0xAB);
    EXPECT_EQ(in.readWord(), 0x1234);
    EXPECT_EQ(in.readDword(), 0x12345678U);
    EXPECT_EQ(in.readLong(), -2);
    EXPECT_TRUE(in.readFlag());
    EXPECT_FALSE(in.readFlag());
    EXPECT_EQ(in.readTime(), Time{0xF0000000}); // unsigned: after 2038, not 1901
    EXPECT_EQ(in.readTime(), 5);
    EXPECT_EQ(in.readRect(), (Rect{1, -1, 0x100, 2}));
    EXPECT_TRUE(in.ok());
    EXPECT_TRUE(in.atEnd());
}

TEST(Archive, AnyNonZeroFlagIsTrue)
{
    // The second flag has only its highest byte set, so all four bytes have to count, not just the
    // first.
    const Bytes bytes = {2, 0, 0, 0, 0, 0, 0, 0x80};
    ArchiveReader in(bytes);
    EXPECT_TRUE(in.readFlag());
    EXPECT_TRUE(in.readFlag());
}

struct LengthForm
{
    std::size_t length;
    Bytes prefix;
};

// Lengths up to 254 take one byte, up to 65533 FF and a word, and beyond that FF FF FF and a
// dword. FF itself is the escape, so 255 needs the word form. 65534 as a word would give FF FE FF,
// the mark that opens a UTF-16 text, so it already needs the dword form.
TEST(Archive, TextLengthFormsAtTheirBoundaries)
{
    const std::vector<LengthForm> forms = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const LengthForm& form : forms) {
        SCOPED_TRACE(form.length);
        std::string text(form.length, 'x');
        if (!text.empty()) {
            text.back() = 'y';
        }
        ArchiveWriter out;
        out.writeText(text);
        ASSERT_EQ(out.bytes().size(), form.prefix.size() + form.length);
        EXPECT_TRUE(std::equal(form.prefix.begin(), form.prefix.end(), out.bytes().begin()));

        ArchiveReader in(out.bytes());
        EXPECT_EQ(in.readText(), text);
        EXPECT_TRUE(in.ok());
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Archive, ReaderAcceptsLongerFormsForShortTexts)
{
    const std::vector<Bytes> forms = {
        {0x03, 'a', 'b', 'c'},
        {0xFF, 0x03, 0x00, 'a', 'b', 'c'},
        {0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'},
    };
    for (const Bytes& bytes : forms) {
        ArchiveReader in(bytes);
        EXPECT_EQ(in.readText(), "abc");
        EXPECT_TRUE(in.ok() && in.atEnd());
    }
}

struct Utf16Case
{
    const char* what;
    Bytes bytes;
    std::string text;
};

TEST(Archive, Utf16TextsBecomeUtf8)
{
    // After the mark FF FE FF comes an ordinary length, here FF and the word 0x012C. It counts
    // units of two bytes, so 600 bytes follow.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}; // 300 units
    for (int i = 0; i < 300; ++i) {
        longForm.insert(longForm.end(), {'x', 0});
    }
    // The first row has length 3 for two characters, as the pair D83D DE00 takes two units. An
    // unpaired surrogate becomes U+FFFD, and the letter after it survives. That expected text is
    // split in two because a hex escape would otherwise swallow the "A".
    const std::vector<Utf16Case> cases = {
        {"letters and a surrogate pair", {0xFF, 0xFE, 0xFF, 0x03, 'A', 0, 0x3D, 0xD8, 0x00, 0xDE}, "A😀"},
        {"latin-1 and euro", {0xFF, 0xFE, 0xFF, 0x02, 0xE4, 0x00, 0xAC, 0x20}, "ä€"},
        {"unpaired surrogate",
         {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 'A', 0},
         "\xEF\xBF\xBD"
         "A"},
        {"empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        {"word length", longForm, std::string(300, 'x')},
    };
    for (const Utf16Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.bytes;
        // Reading this text correctly shows that the one before it used up exactly its own bytes.
        bytes.push_back(0x01); // the next text: one byte
        bytes.push_back('z');
        ArchiveReader in(bytes);
        EXPECT_EQ(in.readText(), c.text);
        EXPECT_EQ(in.readText(), "z");
        EXPECT_TRUE(in.ok() && in.atEnd());
    }
}

// Everything a record can hold, so every cut point falls inside some value.
Bytes sampleRecord()
{
    ArchiveWriter out;
    out.writeByte(1);
    out.writeWord(2);
    out.writeDword(3);
    out.writeRect({4, 5, 6, 7});
    out.writeText("short");
    out.writeText(std::string(300, 'w'));
    out.writeText(std::string(70000, 'd'));
    const Bytes utf16 = {0xFF, 0xFE, 0xFF, 0x02, 'h', 0, 'i', 0};
    Bytes bytes = out.takeBytes();
    bytes.insert(bytes.end(), utf16.begin(), utf16.end());
    return bytes;
}

// Must read in the order sampleRecord writes. Checking only the last text is enough: after a
// failure anywhere before it, that text comes back empty and the result is false.
bool readSample(ArchiveReader& in)
{
    in.readByte();
    in.readWord();
    in.readDword();
    in.readRect();
    in.readText();
    in.readText();
    in.readText();
    return in.readText() == "hi";
}

TEST(Archive, ReadingPastTheEndFailsAtEveryCutPoint)
{
    const Bytes whole = sampleRecord();
    {
        ArchiveReader in(whole);
        ASSERT_TRUE(readSample(in));
        ASSERT_TRUE(in.ok() && in.atEnd());
    }
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        // Cut points inside the long texts behave alike; a stride keeps the test quick.
        if (cut > 400 && cut < whole.size() - 300 && cut % 997 != 0) {
            // The 70000 letters start at byte 339 of 70347, so skipping from 401 stays inside
            // them. The last 300 cut points are all tried, which covers the 8 bytes of the UTF-16
            // text.
            continue;
        }
        SCOPED_TRACE(cut);
        const std::span<const std::uint8_t> part = std::span(whole).first(cut);
        ArchiveReader in(part);
        EXPECT_FALSE(readSample(in));
        EXPECT_FALSE(in.ok());
    }
}

TEST(Archive, AfterAFailureEveryReadGivesNothing)
{
    const Bytes bytes = {0x09, 'a', 'b', 1, 2, 3, 4};
    ArchiveReader in(bytes);
    EXPECT_EQ(in.readText(), ""); // claims 9 bytes where 6 are left
    EXPECT_FALSE(in.ok());
    // The bytes are still there, but a failed read stays failed.
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.readDword(), 0U);
    EXPECT_EQ(in.readRect(), Rect{});
    EXPECT_FALSE(in.ok());
}

TEST(Archive, HugeTextLengthInAShortBufferFailsWithoutAllocating)
{
    // The third row claims 0x7FFFFFFF units, which doubles to 0xFFFFFFFE bytes, more than a signed
    // 32-bit size can hold.
    const std::vector<Bytes> cases = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, // markers repeated up to the end
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // Made after the trace text, whose own allocations must not count, and renewed for each
        // row so that one row's largest size cannot hide in the next.
        test::AllocationProbe probe;
        ArchiveReader in(bytes);
        EXPECT_EQ(in.readText(), "");
        EXPECT_FALSE(in.ok());
        EXPECT_LT(probe.largest(), 4096U);
    }
}

} // namespace
} // namespace quorvalen::model
