#pragma once

#include <QStringList>

#include "cli/CliIo.h"

namespace quorvalen::cli {

// Runs one command line (the program name first) and gives the exit code: 0 on success, 1 when
// something named does not exist or a rule refuses, 2 for usage errors.
int runCli(const QStringList& arguments, CliIo& io);

} // namespace quorvalen::cli
