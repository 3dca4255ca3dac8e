/*
 * Puts a recording layer that can inject failures in front of the real file calls. Each operation
 * first asks intercept() and goes on to the system only on 0, except closing, which goes on
 * regardless. Paths are kept by descriptor from creation to close, since the calls between carry
 * only the number.
 */
#include "support/RecordingFileSystem.h"

#include <cerrno>
#include <filesystem>

namespace quorvalen::test {

namespace {

std::string nameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

// One failure rule holds at a time: a second call replaces the first, and error 0 switches it off.
void RecordingFileSystem::fail(std::string prefix, int error, std::string folder)
{
    m_failing = std::move(prefix);
    m_error = error;
    m_failingFolder = std::move(folder);
}

int RecordingFileSystem::intercept(const std::string& record, const std::string& path)
{
    // Checked before recording, so refused calls leave no trace: after crashAfter(2), two calls
    // are recorded and the third gets EIO.
    if (m_callsLeft == 0) {
        return EIO;
    }
    if (m_callsLeft > 0) {
        --m_callsLeft;
    }
    calls.push_back(record);
    // The added slash keeps a folder "Home" from matching "Homework/a.grp".
    const bool inFolder = m_failingFolder.empty() || path.starts_with(m_failingFolder + "/");
    // The prefix "sync" also matches "syncFolder Home"; with a blank after it, only file syncs
    // match.
    if (m_error != 0 && record.starts_with(m_failing) && inFolder) {
        return m_error;
    }
    return 0;
}

int RecordingFileSystem::createFile(const std::string& path, int& handle)
{
    handle = -1;
    if (const int error = intercept("create " + nameOf(path), path); error != 0) {
        return error;
    }
    const int error = m_system.createFile(path, handle);
    if (error == 0) {
        m_paths[handle] = path;
    }
    return error;
}

int RecordingFileSystem::writeAll(int handle, std::span<const std::uint8_t> bytes)
{
    if (const int error = intercept("write " + nameOf(m_paths[handle]), m_paths[handle]); error != 0) {
        return error;
    }
    return m_system.writeAll(handle, bytes);
}

int RecordingFileSystem::syncFile(int handle)
{
    if (const int error = intercept("sync " + nameOf(m_paths[handle]), m_paths[handle]); error != 0) {
        return error;
    }
    return m_system.syncFile(handle);
}

int RecordingFileSystem::closeFile(int handle)
{
    // The descriptor is closed whatever is recorded, so that nothing leaks from a test.
    const int error = intercept("close " + nameOf(m_paths[handle]), m_paths[handle]);
    // The system may give the same number to the next file.
    m_paths.erase(handle);
    const int closed = m_system.closeFile(handle);
    return error != 0 ? error : closed;
}

int RecordingFileSystem::rename(const std::string& from, const std::string& to)
{
    // The target path, not the source, is held against the failing folder.
    if (const int error = intercept("rename " + nameOf(from) + " " + nameOf(to), to); error != 0) {
        return error;
    }
    return m_system.rename(from, to);
}

int RecordingFileSystem::syncFolder(const std::string& folder)
{
    // With the slash, the folder itself counts as inside the one given to fail().
    if (const int error = intercept("syncFolder " + nameOf(folder), folder + "/"); error != 0) {
        return error;
    }
    return m_system.syncFolder(folder);
}

int RecordingFileSystem::remove(const std::string& path)
{
    if (const int error = intercept("remove " + nameOf(path), path); error != 0) {
        return error;
    }
    return m_system.remove(path);
}

} // namespace quorvalen::test
