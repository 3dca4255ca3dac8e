#pragma once

#include <filesystem>
#include <string>

// Registration of the benchmark families; main generates their data once and hands it over.
namespace quorvalen::bench {

// Open, due-by-today and save over the account in accountFolder; label names the account's make-up.
void registerAccountBenchmarks(const std::string& label, const std::filesystem::path& accountFolder);

// Reading and writing one group file of the given number of items, in both layouts.
void registerGroupFileBenchmarks(std::size_t items);

} // namespace quorvalen::bench
