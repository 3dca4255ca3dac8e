#pragma once

#include <string>
#include <string_view>

namespace quorvalen::tips {

// "Version a.b.c.d" for a dotted version such as the build's "0.1.0" (missing parts are 0), or
// "Undetermined" when the text is not one to four numbers of up to 16 bits.
std::string versionText(std::string_view dottedVersion);

} // namespace quorvalen::tips
