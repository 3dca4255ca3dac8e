#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvalen::cli {

// Where a command writes its results and its messages, and reads an import from.
struct CliIo
{
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
};

// 0 on success, 1 when something named does not exist or a rule refuses, 2 for usage errors.
enum class ExitCode : int
{
    Success = 0,
    Failure = 1,
    UsageError = 2,
};

// "1 task", "2 tasks": a count with its noun in the right number.
inline std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace quorvalen::cli
