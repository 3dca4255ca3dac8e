#pragma once

#include <string>
#include <string_view>

// Path text helpers. Both '/' and '\' count as separators when reading a path, since account files
// from older versions carry backslashes; UTF-8 trail bytes can never be taken for either.
namespace quorvalen::model {

struct SplitPath
{
    std::string directory; // up to and including the last separator; empty when there is none
    std::string name;
};

[[nodiscard]] SplitPath splitPath(std::string_view path);
// The name part without everything from its last period ("Work.old.grp" -> "Work.old").
[[nodiscard]] std::string fileTitle(std::string_view path);
// Appends '/' unless the text already ends in a separator; an empty text becomes "/".
[[nodiscard]] std::string addTrailingSeparator(std::string_view path);
// Removes one final separator, except from the root "/" alone.
[[nodiscard]] std::string removeTrailingSeparator(std::string_view path);

} // namespace quorvalen::model
