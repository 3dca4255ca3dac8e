#include "core/base/FileSystem.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvalen {

namespace {

int lastError()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

int PosixFileSystem::createFile(const std::string& path, int& handle)
{
    do {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        return lastError();
    }
    // An existing file keeps its mode on open; ours are private whatever they were.
    if (::fchmod(handle, S_IRUSR | S_IWUSR) != 0) {
        const int error = lastError();
        ::close(handle);
        handle = -1;
        return error;
    }
    return 0;
}

int PosixFileSystem::writeAll(int handle, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

int PosixFileSystem::syncFile(int handle)
{
    // fdatasync would do for the data, but the size the rename exposes is metadata too.
    return ::fsync(handle) == 0 ? 0 : lastError();
}

int PosixFileSystem::closeFile(int handle)
{
    // Linux frees the descriptor even when close reports an error, so it is never retried.
    return ::close(handle) == 0 ? 0 : lastError();
}

int PosixFileSystem::rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
}

int PosixFileSystem::syncFolder(const std::string& folder)
{
    int fd = -1;
    do {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return lastError();
    }
    const int error = ::fsync(fd) == 0 ? 0 : lastError();
    ::close(fd);
    // Some file systems cannot sync a folder at all; their renames are as durable as they get.
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

int PosixFileSystem::remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : lastError();
}

} // namespace quorvalen
