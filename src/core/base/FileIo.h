#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvalen {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);
// The same into a buffer the caller keeps, so reading many files reuses one allocation.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Replaces the file by writing a temporary file beside it and renaming it over the old one, so
// a crash during the write never leaves a truncated file. False when any step fails; the old file
// is then untouched and the temporary file removed.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace quorvalen
