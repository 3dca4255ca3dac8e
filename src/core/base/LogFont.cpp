/*
 * Turns a font record into its 60 stored bytes and back: five 4-byte numbers, eight single bytes
 * and 32 bytes of face name. toBytes and fromBytes walk the fields in the same order with a moving
 * pointer, so a change to one needs the same change in the other.
 */
#include "core/base/LogFont.h"

#include <algorithm>
#include <cstring>

#include "core/base/Text.h"

namespace quorvalen {

namespace {

// Writes the low byte first and moves out on by four: -13 is 0xFFFFFFF3 and becomes F3 FF FF FF.
void putLong(std::uint8_t*& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (unsigned shift = 0; shift < 32; shift += 8) {
        *out++ = static_cast<std::uint8_t>(bits >> shift);
    }
}

// Reads four bytes without a length check, relying on fromBytes having checked the record size.
std::int32_t getLong(const std::uint8_t*& in)
{
    std::uint32_t bits = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        bits |= std::uint32_t{*in++} << shift;
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::string LogFont::face() const
{
    const auto end = std::find(faceName.begin(), faceName.end(), '\0');
    return {faceName.begin(), end};
}

void LogFont::setFace(std::string_view name)
{
    // Clears the old name first; its tail would otherwise stay in the stored bytes and count in
    // operator==.
    faceName.fill('\0');
    // The field ends at its first zero; bytes after one would be stored but never read back.
    const std::string_view cut = truncateUtf8(name.substr(0, name.find('\0')), FaceSize - 1);
    std::copy(cut.begin(), cut.end(), faceName.begin());
}

std::array<std::uint8_t, LogFont::RecordSize> LogFont::toBytes() const
{
    std::array<std::uint8_t, RecordSize> bytes{};
    std::uint8_t* out = bytes.data();
    for (const std::int32_t value : {height, width, escapement, orientation, weight}) {
        putLong(out, value);
    }
    for (const std::uint8_t value :
         {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily}) {
        *out++ = value;
    }
    std::memcpy(out, faceName.data(), FaceSize);
    return bytes;
}

std::optional<LogFont> LogFont::fromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != RecordSize) {
        return std::nullopt;
    }
    LogFont font;
    const std::uint8_t* in = bytes.data();
    for (std::int32_t* field : {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight}) {
        *field = getLong(in);
    }
    for (std::uint8_t* field : {&font.italic,
                                &font.underline,
                                &font.strikeOut,
                                &font.charSet,
                                &font.outPrecision,
                                &font.clipPrecision,
                                &font.quality,
                                &font.pitchAndFamily}) {
        *field = *in++;
    }
    std::memcpy(font.faceName.data(), in, FaceSize);
    // A stored name that fills all 32 bytes loses its last one.
    font.faceName.back() = '\0';
    return font;
}

LogFont defaultGuiFont()
{
    LogFont font;
    // The size comes from 10 * 96 / 72, which is 13.3, taken as 13.
    font.height = -13; // 10 points at 96 dpi
    font.weight = 400;
    font.setFace("Sans");
    return font;
}

LogFont defaultTitleFont()
{
    LogFont font;
    font.height = -16; // 12 points at 96 dpi
    font.weight = 700;
    font.setFace("Arial");
    return font;
}

} // namespace quorvalen
