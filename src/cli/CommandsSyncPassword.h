#pragma once

#include <optional>
#include <string>

#include "cli/CliIo.h"

namespace quorvalen::cli {

struct PasswordResult
{
    std::optional<std::string> password;
    std::string error;
};

// The password of a sync login: the first line of standard input when asked to; else the keyring's;
// else asked on the terminal (without echo) and kept in the keyring. Without a terminal and a
// stored password it fails at once rather than wait.
PasswordResult syncPassword(CliIo& io, bool fromStdin, const std::string& user, const std::string& server);

} // namespace quorvalen::cli
