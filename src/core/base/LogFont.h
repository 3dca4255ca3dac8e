#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvalen {

// The 60-byte logical-font record that items and settings store for note fonts.
struct LogFont
{
    static constexpr std::size_t RecordSize = 60;
    static constexpr std::size_t FaceSize = 32;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char, FaceSize> faceName{}; // always zero-terminated

    // The face name up to its terminating zero.
    [[nodiscard]] std::string face() const;
    // Sets the face name, cut to 31 bytes without splitting a UTF-8 sequence.
    void setFace(std::string_view name);

    // The stored form: fields in declaration order, little-endian, face name padded with zeros.
    [[nodiscard]] std::array<std::uint8_t, RecordSize> toBytes() const;
    // Reads the stored form; nothing when the size is not exactly 60. The face name is forced
    // to end within its field.
    static std::optional<LogFont> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const LogFont&) const = default;
};

// The font new notes get when no "Note Font" is set: the desktop's ordinary 10-point sans face.
LogFont defaultGuiFont();
// The default note title font: Arial, 12 points, bold.
LogFont defaultTitleFont();

} // namespace quorvalen
