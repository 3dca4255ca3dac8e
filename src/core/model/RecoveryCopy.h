#pragma once

#include <string>
#include <vector>

#include "core/base/FileSystem.h"

// What could not be saved when the program had to end regardless (a logout on a full disk): the
// account's changed groups as group files, beside an account file naming the account's folder, in
// a folder of their own under a recovery folder, until they are put back.
namespace quorvalen::model {

class CToDoAccount;

struct RecoveryWrite
{
    int error = 0;      // the errno of the failure; nothing of the copy is left then
    std::string folder; // the copy's folder
};

// Writes every changed group of the open account into a new folder "<root>/<account name>"
// (numbered when that is taken).
RecoveryWrite writeRecoveryCopy(FileSystem& files, const CToDoAccount& account, const std::string& root);

struct RecoveryCopy
{
    std::string folder;
    std::string accountFolder;       // the account the groups belong to
    std::vector<std::string> groups; // the names of the groups it holds
    bool operator==(const RecoveryCopy&) const = default;
};

// The copies under root, by name.
[[nodiscard]] std::vector<RecoveryCopy> findRecoveryCopies(const std::string& root);

// Puts the copy's group files into its account folder, each replaced durably, and removes the copy
// once all are in. The caller holds the account's lock and does not have it open. 0 or the errno
// of the failure; the copy stays then.
int restoreRecoveryCopy(FileSystem& files, const RecoveryCopy& copy);

} // namespace quorvalen::model
