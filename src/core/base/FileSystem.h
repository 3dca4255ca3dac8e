#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvalen {

// The file-system calls that replacing a file makes, behind a port so that tests can record their
// order or make one of them fail. Each returns 0, or the errno value of the failure.
class FileSystem
{
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // Creates the file, or empties an existing one, readable and writable by the owner only.
    virtual int createFile(const std::string& path, int& handle) = 0;
    virtual int writeAll(int handle, std::span<const std::uint8_t> bytes) = 0;
    virtual int syncFile(int handle) = 0;
    virtual int closeFile(int handle) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Puts the folder's entries (the names that renames changed) on disk.
    virtual int syncFolder(const std::string& folder) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The system's own calls.
class PosixFileSystem final : public FileSystem
{
public:
    int createFile(const std::string& path, int& handle) override;
    int writeAll(int handle, std::span<const std::uint8_t> bytes) override;
    int syncFile(int handle) override;
    int closeFile(int handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncFolder(const std::string& folder) override;
    int remove(const std::string& path) override;
};

} // namespace quorvalen
