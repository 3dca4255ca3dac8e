#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"

namespace quorvalen::test {

// Does what the system's calls do and writes each one down by file name ("create a.grp.tmp",
// "write a.grp.tmp", "sync a.grp.tmp", "close a.grp.tmp", "rename a.grp.tmp a.grp", "syncFolder
// Home", "remove a.grp.tmp"). It can make the calls that start with a text fail with an errno
// value, and it can stop the world after a number of calls, as a crash would: every later call
// does nothing and fails.
class RecordingFileSystem final : public FileSystem
{
public:
    int createFile(const std::string& path, int& handle) override;
    int writeAll(int handle, std::span<const std::uint8_t> bytes) override;
    int syncFile(int handle) override;
    int closeFile(int handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncFolder(const std::string& folder) override;
    int remove(const std::string& path) override;

    // Calls whose record starts with prefix fail with error and do nothing; with a folder, only
    // calls on paths inside it.
    void fail(std::string prefix, int error, std::string folder = {});
    // After this many more calls nothing reaches the disk any more.
    void crashAfter(std::size_t count) { m_callsLeft = static_cast<long>(count); }
    void clear() { calls.clear(); }

    std::vector<std::string> calls;

private:
    // The error the call fails with, or 0 when it is to be done.
    int intercept(const std::string& record, const std::string& path);

    PosixFileSystem m_system;
    std::map<int, std::string> m_paths;
    std::string m_failing;
    std::string m_failingFolder;
    int m_error = 0;
    long m_callsLeft = -1; // -1: no crash planned
};

} // namespace quorvalen::test
