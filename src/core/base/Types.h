#pragma once

#include <cstdint>

namespace quorvalen {

// Calendar time: seconds since 1970-01-01 00:00:00 UTC; 0 means "not set". Kept 64-bit in
// memory; files and the wire carry the low 32 bits, read back as unsigned (1970..2106).
using Time = std::int64_t;

// Time span in seconds (a reminder's lead), stored as a signed 32-bit value.
using TimeSpan = std::int32_t;

// Colour reference 0x00BBGGRR: red in the least significant byte.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Colour{red} | (Colour{green} << 8U) | (Colour{blue} << 16U);
}

// Rectangle in screen pixels, right and bottom exclusive.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] std::int32_t width() const { return right - left; }
    [[nodiscard]] std::int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

} // namespace quorvalen
