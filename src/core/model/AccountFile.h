#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::model {

// The account file "<name>.acf": the format tag of the folder's group files and the folder's
// path when the file was written.
struct AccountFile
{
    std::string formatTag;
    std::string folderPath;
};

[[nodiscard]] std::vector<std::uint8_t> accountFileBytes(std::string_view formatTag, std::string_view folderPath);
// Nothing when the data is cut short.
[[nodiscard]] std::optional<AccountFile> parseAccountFile(std::span<const std::uint8_t> bytes);
// The account file of an account folder: "<folder>/<folder name>.acf".
[[nodiscard]] std::string accountFilePath(std::string_view folder);
// Whether an account can be opened from a folder's account file, and if not, why.
enum class AccountFileState
{
    Usable,
    Missing,
    Damaged,       // unreadable, cut short, or far too large
    UnknownFormat, // its format tag is neither of ours
    FolderMoved,   // the folder path it stores no longer exists
};

struct AccountFileCheck
{
    AccountFileState state = AccountFileState::Missing;
    std::string formatTag; // when usable
};

[[nodiscard]] AccountFileCheck checkAccountFile(std::string_view folder);
// The format tag of the folder's account file when an account can be opened from it: the file
// reads, its tag is known and the folder path it stores exists.
[[nodiscard]] std::optional<std::string> openableFormatTag(std::string_view folder);
// A folder that holds no account file and no group file, only what an account whose making was cut
// short leaves (its lock file, temporary files).
[[nodiscard]] bool isUnfinishedAccountFolder(const std::string& folder);
// Writes the folder's account file with the tag and the folder's own path.
bool writeAccountFileIn(std::string_view folder, std::string_view formatTag);
// Reads and parses an account file. Nothing when it is missing, damaged, or far larger than any
// account file (such a file is not read: folder browsers look at every "*.acf" they pass).
[[nodiscard]] std::optional<AccountFile> readAccountFileAt(const std::string& path);

} // namespace quorvalen::model
