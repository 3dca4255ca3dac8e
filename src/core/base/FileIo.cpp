#include "core/base/FileIo.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvalen {

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    // A folder or a pipe named like a data file would report a bogus size or block the read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    // Sized before the read, so bytes has already changed when the read fails.
    bytes.resize(static_cast<std::size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::string temporaryPathOf(const std::string& path)
{
    return path + ".tmp";
}

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

int writeSyncedFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes)
{
    int handle = -1;
    if (const int error = files.createFile(path, handle); error != 0) {
        return error;
    }
    // The data must be on disk before any rename can make it the file: otherwise a power cut can
    // leave the new name pointing at blocks never written (seen as a file of 0 bytes).
    int error = files.writeAll(handle, bytes);
    if (error == 0) {
        error = files.syncFile(handle);
    }
    const int closed = files.closeFile(handle);
    if (error == 0) {
        error = closed;
    }
    if (error != 0) {
        files.remove(path);
    }
    return error;
}

int replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes)
{
    return replaceFile(files, path, bytes, FolderSync::Now);
}

int replaceFile(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes, FolderSync sync)
{
    const std::string temporary = temporaryPathOf(path);
    if (const int error = writeSyncedFile(files, temporary, bytes); error != 0) {
        return error;
    }
    if (const int error = files.rename(temporary, path); error != 0) {
        files.remove(temporary);
        return error;
    }
    // The rename itself is only durable once the folder is.
    return sync == FolderSync::Now ? files.syncFolder(folderOf(path)) : 0;
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    PosixFileSystem files;
    return replaceFile(files, path, bytes) == 0;
}

int makePrivateFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty()) {
        return ENOENT;
    }
    fs::path partial;
    for (const fs::path& part : fs::path(path)) {
        partial /= part;
        if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    // Only the owner may change the mode; a folder of someone else's is used as it is, and so is a
    // shared one such as /tmp (named as the data folder by hand), whose sticky bit says so.
    const bool shared = (info.st_mode & S_ISVTX) != 0;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && !shared && info.st_uid == ::geteuid()
        && ::chmod(path.c_str(), S_IRWXU) != 0) {
        return errno;
    }
    return 0;
}

std::string fileErrorText(int error)
{
    switch (error) {
    case 0:
        return {};
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EACCES:
    case EPERM:
        return "no permission to write there";
    case EROFS:
        return "the file system is read-only";
    case ENOENT:
    case ENOTDIR:
        return "the folder does not exist";
    case EIO:
        return "the disk reported an error";
    default:
        return std::error_code(error, std::generic_category()).message();
    }
}

} // namespace quorvalen
