#pragma once

#include <cstddef>

namespace quorvalen::test {

// Watches the sizes handed to operator new while it lives, so a test can show that damaged
// input is refused before anything large is allocated. One probe at a time.
class AllocationProbe
{
public:
    AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    ~AllocationProbe();

    // The largest single allocation since the probe was made.
    [[nodiscard]] std::size_t largest() const;
};

} // namespace quorvalen::test
