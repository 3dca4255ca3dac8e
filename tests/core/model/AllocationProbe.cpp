/*
 * Routes the global operators new and delete below through malloc and free, and records the
 * largest size requested while a probe is alive. The probe's constructor and destructor switch the
 * recording on and off through two atomics shared by the whole program, which is why probes must
 * not overlap.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replacing the global operator new is the one way to see every allocation; the counters are
// the test binary's own.
namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largestSeen{0};

void* allocate(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largestSeen.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !largestSeen.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

namespace quorvalen::test {

AllocationProbe::AllocationProbe()
{
    // Reset before watching starts, so no size from an earlier probe remains and no new one is
    // wiped out.
    largestSeen = 0;
    watching = true;
}

AllocationProbe::~AllocationProbe()
{
    watching = false;
}

std::size_t AllocationProbe::largest() const
{
    return largestSeen.load();
}

} // namespace quorvalen::test
