#include "platform/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvalen::platform {

void preferLargePages()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t HugePage = std::size_t{2} << 20U;
    constexpr int Reserve = 128 << 20; // address space only: pages are taken as they are touched
    // Blocks up to the largest threshold come from the heap, which grows and shrinks in steps of
    // Reserve, so that the heap stays one region the advice below covers.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0 || mallopt(M_TOP_PAD, Reserve) == 0
        || mallopt(M_TRIM_THRESHOLD, Reserve) == 0) {
        return;
    }
    // A block larger than the heap's free end makes it grow by Reserve now.
    void* probe = std::malloc(HugePage);
    if (probe == nullptr) {
        return;
    }
    const auto from = (reinterpret_cast<std::uintptr_t>(probe) + HugePage - 1) & ~(HugePage - 1);
    std::free(probe);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HugePage - 1);
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
#endif
}

} // namespace quorvalen::platform
