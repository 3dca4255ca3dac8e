#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"

namespace quorvalen {

// One file of a batch: its name inside the batch's folder and its new content.
struct BatchFile
{
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The journal that marks a batch as decided: once it is on disk every file of the batch is moved
// into place, by the batch itself or, after a crash, by the next finishInterruptedBatch.
inline constexpr const char* BatchJournalName = ".replacing";

// Replaces several files of one folder so that all of them land or none does, even across a
// crash or a power cut: every new file is written and synced first, then the journal naming them,
// then they are renamed into place and the journal goes. 0 or the errno of the failing step; the
// old files are untouched when it fails before the journal is written.
int replaceFilesTogether(FileSystem& files, const std::string& folder, const std::vector<BatchFile>& batch);

// After a crash: completes a batch whose journal is on disk, and removes the temporary files of
// replacements that never got that far (so each file is as before them). Files of other programs
// are left alone: only names that end in ".tmp" after one of ours are removed.
void finishInterruptedBatch(FileSystem& files, const std::string& folder);

} // namespace quorvalen
