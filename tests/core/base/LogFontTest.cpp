/*
 * Pins the byte layout of a stored font and the limits of its face name. A sample whose
 * neighbouring fields differ is written out, compared byte by byte and read back, so swapped
 * fields show. The face takes the last 32 of the 60 bytes, and one of them is kept for the closing
 * zero, which leaves 31 for the name.
 */
#include "core/base/LogFont.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvalen {
namespace {

LogFont sampleFont()
{
    LogFont font;
    font.height = -13;
    font.width = 0x01020304;
    font.escapement = 3;
    font.orientation = 4;
    font.weight = 700;
    font.italic = 1;
    font.underline = 2;
    font.strikeOut = 3;
    font.charSet = 4;
    font.outPrecision = 5;
    font.clipPrecision = 6;
    font.quality = 7;
    font.pitchAndFamily = 8;
    font.setFace("Sans");
    return font;
}

TEST(LogFont, StoredFormIsTheSixtyByteRecord)
{
    const auto bytes = sampleFont().toBytes();
    // Five 32-bit integers, low byte first: -13 is F3 FF FF FF, and 700 = 2 * 256 + 188 gives BC
    // 02.
    const std::array<std::uint8_t, 20> longs = {0xF3, 0xFF, 0xFF, 0xFF, 4, 3, 2,    1, 3, 0,
                                                0,    0,    4,    0,    0, 0, 0xBC, 2, 0, 0};
    EXPECT_TRUE(std::equal(longs.begin(), longs.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(
        bytes.begin() + 20, bytes.begin() + 28, std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
    EXPECT_EQ(bytes[28], 'S');
    EXPECT_EQ(bytes[31], 's');
    // The unused rest of the face is zero, so equal fonts give equal bytes.
    EXPECT_TRUE(std::all_of(bytes.begin() + 32, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(LogFont::fromBytes(bytes), sampleFont());
}

TEST(LogFont, FromBytesRefusesOtherSizesAndEndsTheFaceInItsField)
{
    const auto bytes = sampleFont().toBytes();
    EXPECT_FALSE(LogFont::fromBytes(std::span(bytes).first(59)));
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    // One byte too many is refused like one too few.
    longer.push_back(0);
    EXPECT_FALSE(LogFont::fromBytes(longer));

    auto unterminated = bytes;
    // No zero is left in the field, yet the face must stop at 31 bytes.
    std::fill(unterminated.begin() + 28, unterminated.end(), 'x');
    const auto font = LogFont::fromBytes(unterminated);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), std::string(31, 'x'));
}

TEST(LogFont, SetFaceCutsToThirtyOneBytesWithoutSplittingACharacter)
{
    LogFont font;
    font.setFace(std::string(40, 'a'));
    EXPECT_EQ(font.face(), std::string(31, 'a'));
    std::string umlauts;
    for (int i = 0; i < 20; ++i) {
        umlauts += "ä";
    }
    font.setFace(umlauts);
    // Each ä takes two bytes: 31 would split the sixteenth, so 15 whole ones remain.
    EXPECT_EQ(font.face().size(), 30U);
    font.setFace("");
    EXPECT_EQ(font.face(), "");
    EXPECT_EQ(font.faceName[0], '\0');
}

} // namespace
} // namespace quorvalen
