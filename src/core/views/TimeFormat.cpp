/*
 * Formats a time through a stream that carries its own locale, which leaves the process locale
 * untouched.
 */
#include "core/views/TimeFormat.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace quorvalen::views {

std::string formatLocalTime(Time time, std::string_view format)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    // A time that cannot be converted leaves the zeroed fields in place, so put_time never reads a
    // null pointer.
    if (const std::tm* converted = std::localtime(&seconds); converted != nullptr) {
        local = *converted;
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, std::string(format).c_str());
    return out.str();
}

} // namespace quorvalen::views
