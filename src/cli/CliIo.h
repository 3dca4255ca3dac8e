#pragma once

#include <istream>
#include <ostream>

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

} // namespace quorvalen::cli
