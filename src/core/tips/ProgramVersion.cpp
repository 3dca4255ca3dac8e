#include "core/tips/ProgramVersion.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace quorvalen::tips {

namespace {

constexpr std::string_view Undetermined = "Undetermined";

} // namespace

std::string versionText(std::string_view dottedVersion)
{
    // Each part is 16 bits wide, as in the file version the text has always shown.
    std::array<std::uint16_t, 4> parts{};
    std::size_t count = 0;
    std::string_view rest = dottedVersion;
    while (true) {
        // Reached with four parts read when another dot followed, so "1.2.3.4.5" ends here before
        // parts is indexed past its end.
        if (count == parts.size()) {
            return std::string(Undetermined);
        }
        const std::size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        // The 16-bit target makes from_chars report 65536 as out of range; the test below also
        // refuses "1a", where end stops early, and the empty part in "1..2".
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[count]);
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) {
            return std::string(Undetermined);
        }
        ++count;
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    return "Version " + std::to_string(parts[0]) + '.' + std::to_string(parts[1]) + '.' + std::to_string(parts[2]) + '.'
           + std::to_string(parts[3]);
}

} // namespace quorvalen::tips
