#include "large_page_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace orv::host {

bool preferLargeHeapPages()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    // Fixing any one limit turns off the allocator's own tuning, so all three are set to where
    // that tuning ends up in a long-running process: blocks up to 32 MB come from the heap, and
    // the heap is given back once 64 MB at its top are free.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // The heap then grows in steps of 64 MB of address space (memory is only used as it is
    // written), so the range marked below is the one the allocator goes on to use.
    mallopt(M_TOP_PAD, 64 << 20);
    // Threads share this heap instead of growing heaps of their own 4 KB at a time: the images
    // made on pool threads at start-up are megabytes. Small blocks stay in each thread's own
    // cache, so the threads seldom wait for each other.
    mallopt(M_ARENA_MAX, 1);

    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Larger than any free block a fresh heap holds, so the heap grows; volatile, so the
    // compiler keeps the pair.
    void* volatile probe = std::malloc(16 << 20);
    std::free(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (before == std::uintptr_t(-1) || after <= before)
        return false; // the heap did not grow by moving the break

    const std::uintptr_t from = (before + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = after & ~(kLargePage - 1);
    return to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}

} // namespace orv::host
