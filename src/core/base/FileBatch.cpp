/*
 * Replaces a group of files in one folder through temporary files and a journal that lists their
 * names. replaceFilesTogether writes the temporaries, then the journal, then renames, and drops
 * the journal last. finishInterruptedBatch reads that journal back, repeats the renames through
 * the same moveBatchIntoPlace, and then sweeps up leftover temporaries. It must not run while a
 * batch is under way in the folder, since the sweep would take that batch's temporaries.
 */
#include "core/base/FileBatch.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "core/base/FileIo.h"

namespace quorvalen {

namespace fs = std::filesystem;

namespace {

// Both lines are compared exactly on reading, so changing either text makes journals already on
// disk count as damaged.
constexpr std::string_view JournalHeader = "files replaced together";
constexpr std::string_view JournalEnd = "end";

// An absolute name would replace the folder altogether, one reason why names read from a journal
// must pass plainName first.
std::string pathIn(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}

// One name per line between the two marker lines, without escaping: a batch of two files gives
// four lines.
std::string journalText(const std::vector<BatchFile>& batch)
{
    std::string text(JournalHeader);
    text += '\n';
    for (const BatchFile& file : batch) {
        text += file.name + '\n';
    }
    text += JournalEnd;
    text += '\n';
    return text;
}

// A plain name inside the folder: nothing that reaches elsewhere.
bool plainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
           && name.find('\0') == std::string_view::npos;
}

// The names of a whole journal; nothing for one that is damaged (which no batch of ours writes,
// since the journal itself is replaced atomically).
std::optional<std::vector<std::string>> journalNames(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            return std::nullopt; // cut inside a line
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Two lines are the least, so that the first and the last are different ones. A journal with
    // just these two is whole and names no files.
    if (lines.size() < 2 || lines.front() != JournalHeader || lines.back() != JournalEnd) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // One bad name rejects the whole journal, before any file has been moved.
        if (!plainName(lines[i])) {
            return std::nullopt;
        }
        names.push_back(lines[i]);
    }
    return names;
}

// "Main.acf.tmp" qualifies because "Main.acf" remains without the suffix, while "notes.txt.tmp"
// does not. The journal's own temporary counts too, left when a crash came before its rename.
bool isOurTemporaryName(const std::string& name)
{
    constexpr std::string_view Suffix = ".tmp";
    if (name.size() <= Suffix.size() || !name.ends_with(Suffix)) {
        return false;
    }
    const std::string_view replaced = std::string_view(name).substr(0, name.size() - Suffix.size());
    return replaced.ends_with(".grp") || replaced.ends_with(".acf") || replaced.starts_with("Sync.")
           || replaced == BatchJournalName;
}

// Can be repeated after a partial run, since a name without a temporary is skipped. An error does
// not stop the loop: the remaining files are still moved, and the first error is returned.
int moveBatchIntoPlace(FileSystem& files, const std::string& folder, const std::vector<std::string>& names)
{
    int firstError = 0;
    for (const std::string& name : names) {
        const std::string path = pathIn(folder, name);
        std::error_code error;
        if (!fs::exists(temporaryPathOf(path), error)) {
            continue; // moved before the crash
        }
        // The rename runs for each temporary found; the check of firstError only decides whether
        // its error is recorded.
        if (const int renamed = files.rename(temporaryPathOf(path), path); renamed != 0 && firstError == 0) {
            firstError = renamed;
        }
    }
    // The renames must be on disk before a caller removes the journal, or a power cut could lose
    // both the moves and the list needed to repeat them.
    if (const int synced = files.syncFolder(folder); synced != 0 && firstError == 0) {
        firstError = synced;
    }
    return firstError;
}

} // namespace

int replaceFilesTogether(FileSystem& files, const std::string& folder, const std::vector<BatchFile>& batch)
{
    std::vector<std::string> written;
    const auto undo = [&](int error) {
        for (const std::string& path : written) {
            files.remove(path);
        }
        return error;
    };
    for (const BatchFile& file : batch) {
        const std::string temporary = temporaryPathOf(pathIn(folder, file.name));
        if (const int error = writeSyncedFile(files, temporary, file.bytes); error != 0) {
            return undo(error);
        }
        // Added only after success, because writeSyncedFile removes its own file when it fails.
        written.push_back(temporary);
    }
    const std::string journal = journalText(batch);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size()); // NOLINT: text bytes
    // This is the step that decides the batch. It comes after all temporaries are synced, since a
    // journal on disk promises that each file it names can be moved into place.
    if (const int error = replaceFile(files, pathIn(folder, BatchJournalName), bytes); error != 0) {
        return undo(error);
    }
    // Decided: from here on a failure is finished by the next open, never undone.
    std::vector<std::string> names;
    for (const BatchFile& file : batch) {
        names.push_back(file.name);
    }
    // No undo here: some files may already have their new content, so removing the other
    // temporaries would leave a mix of old and new. The journal stays on disk.
    if (const int error = moveBatchIntoPlace(files, folder, names); error != 0) {
        return error;
    }
    // A crash just before this leaves a journal whose files are all in place; the next
    // finishInterruptedBatch finds nothing to move and drops it.
    files.remove(pathIn(folder, BatchJournalName));
    // An error from this last sync is returned although the new files are already in place.
    return files.syncFolder(folder);
}

void finishInterruptedBatch(FileSystem& files, const std::string& folder)
{
    const std::string journal = pathIn(folder, BatchJournalName);
    std::error_code error;
    // The journal is handled before the sweep below, which would otherwise delete the temporaries
    // it names.
    if (fs::exists(journal, error)) {
        const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(journal);
        const std::optional<std::vector<std::string>> names =
            bytes ? journalNames(std::string(bytes->begin(), bytes->end())) : std::nullopt;
        // A journal that yields no names is dropped without moving anything.
        if (!names || moveBatchIntoPlace(files, folder, *names) == 0) {
            files.remove(journal);
        }
    }
    // Paths are collected first and removed afterwards, because it is unspecified whether a
    // directory iterator notices entries removed during the walk.
    std::vector<std::string> leftovers;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // symlink_status does not follow links, so a link or a folder with a matching name is left
        // alone.
        if (isOurTemporaryName(name) && it->symlink_status(typeError).type() == fs::file_type::regular) {
            leftovers.push_back(it->path().string());
        }
    }
    for (const std::string& path : leftovers) {
        files.remove(path);
    }
    if (!leftovers.empty()) {
        files.syncFolder(folder);
    }
}

} // namespace quorvalen
