#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry point every fuzz target defines; libFuzzer or the corpus replay calls it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quorvalen::fuzz {

// Stops the run when a rule is broken, so that the fuzzer (or ctest's corpus replay) reports the
// input that broke it.
inline void require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "rule broken: %s\n", rule);
        std::abort();
    }
}

} // namespace quorvalen::fuzz
