/*
 * Splits path text into folder and name and adds or strips one final separator, working on the
 * characters alone without asking the file system.
 */
#include "core/model/PathHelpers.h"

namespace quorvalen::model {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

SplitPath splitPath(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\");
    // Without a separator the whole text is the name; "a/b\c.grp" gives "a/b\" and "c.grp", and
    // "a/" gives "a/" and an empty name.
    if (last == std::string_view::npos) {
        return {{}, std::string(path)};
    }
    return {std::string(path.substr(0, last + 1)), std::string(path.substr(last + 1))};
}

std::string fileTitle(std::string_view path)
{
    std::string name = splitPath(path).name;
    const std::size_t period = name.rfind('.');
    if (period != std::string::npos) {
        name.erase(period);
    }
    return name;
}

std::string addTrailingSeparator(std::string_view path)
{
    std::string result(path);
    if (result.empty() || !isSeparator(result.back())) {
        result += '/';
    }
    return result;
}

std::string removeTrailingSeparator(std::string_view path)
{
    std::string result(path);
    if (result.size() > 1 && isSeparator(result.back())) {
        result.pop_back();
    }
    return result;
}

} // namespace quorvalen::model
