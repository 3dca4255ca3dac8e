#pragma once

#include <string>
#include <vector>

#include "cli/CliIo.h"
#include "cli/CliSession.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::cli {

// The groups of an account as a read-only command sees them, in name order as the desktop's
// group tree shows them. They belong to the open account document, or, when the account was read
// without it, to the snapshot.
struct AccountSnapshot
{
    std::vector<const model::CToDoGroup*> groups;
    std::vector<model::CToDoGroup> readWithoutLock;

    [[nodiscard]] const model::CToDoGroup* group(std::string_view name) const;
};

// Opens the account through the account document, takes a copy of its groups and lets it go
// without saving. When another program holds the account, reads its files as last saved instead
// (they are replaced atomically, so each one is whole) and says so on the error stream.
ExitCode readAccount(CliSession& session, const std::string& name, AccountSnapshot& out);

// Reads the account named by the first argument and picks the groups a command works on: the one
// named by the second argument when there is one, else every group.
ExitCode readChosenGroups(CliSession& session,
                          const std::vector<std::string>& args,
                          AccountSnapshot& out,
                          std::vector<const model::CToDoGroup*>& chosen);

} // namespace quorvalen::cli
