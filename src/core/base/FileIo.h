#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"

namespace quorvalen {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);
// The same into a buffer the caller keeps, so reading many files reuses one allocation.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// The temporary file a replacement writes beside the file it replaces.
[[nodiscard]] std::string temporaryPathOf(const std::string& path);
// The folder part of a path ("." for a bare name).
[[nodiscard]] std::string folderOf(const std::string& path);

// Writes the bytes to a new private file (0600) and puts them on disk, without touching the name
// it will replace. 0 or the errno of the failing step; the file is removed then.
int writeSyncedFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes);

// Replaces the file durably: a private temporary file beside it is written and synced, renamed
// over the old one, and the folder is synced, so neither a crash nor a power cut leaves it
// truncated or empty. 0 or the errno of the first failing step; the old file is then untouched and
// the temporary file removed.
int replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes);
// When several files of one folder are replaced in a row, one folder sync after the last will do:
// until then each of them is the old file or the new one, never anything else.
enum class FolderSync
{
    Now,
    ByCaller,
};
int replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes, FolderSync sync);
// The same through the system's own calls; false when any step fails.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Makes the folder and any missing folders above it readable by the owner only (0700), and makes
// an existing folder of that path private too (unless it is another user's or a shared one with
// the sticky bit, such as /tmp). 0 or the errno of the failure.
int makePrivateFolder(const std::string& path);

// The reason of a failed file operation in a few words ("the disk is full").
[[nodiscard]] std::string fileErrorText(int error);

} // namespace quorvalen
