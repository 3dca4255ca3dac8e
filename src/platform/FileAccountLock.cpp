#include "platform/FileAccountLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvalen::platform {

namespace {

int openLockTarget(const std::string& folder)
{
    const std::string path = folder + "/.lock";
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder we may not write to cannot hold the lock file; lock the folder itself, which
        // every program that meets the same folder does too.
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

bool lockExclusive(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

FileAccountLock::~FileAccountLock()
{
    release();
}

bool FileAccountLock::acquire(const std::string& accountFolder)
{
    if (holds() && accountFolder == m_folder) {
        return true;
    }
    release();
    const int fd = openLockTarget(accountFolder);
    if (fd < 0) {
        return false;
    }
    if (!lockExclusive(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_folder = accountFolder;
    return true;
}

void FileAccountLock::release()
{
    if (m_fd < 0) {
        return;
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
}

} // namespace quorvalen::platform
