#include "large_page_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The "VmFlags" line of the mapping that holds address, from /proc/self/smaps; empty when no
// mapping holds it.
std::string flagsOfMappingAt(std::uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = address >= from && address < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

} // namespace

TEST(LargePageHeap, BlocksAllocatedAfterwardsOnAnyThreadLieInAMappingMarkedForLargePages)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "not the C library's allocator";
#endif
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel offers no large pages";

    ASSERT_TRUE(orv::host::preferLargeHeapPages());
    // Below the raised limit, so from the heap rather than a mapping of its own; the block
    // begins within 2 MB of where the heap stood, so 3 MB in lies past the marked range's start.
    void* volatile block = std::malloc(std::size_t(4) << 20);
    ASSERT_NE(block, nullptr);
    const std::string flags = flagsOfMappingAt(reinterpret_cast<std::uintptr_t>(block) + (std::uintptr_t(3) << 20));
    // Another thread allocates from the same heap rather than from one of its own.
    void* volatile other = nullptr;
    std::thread([&other] { other = std::malloc(std::size_t(4) << 20); }).join();
    ASSERT_NE(other, nullptr);
    const std::string otherFlags =
        flagsOfMappingAt(reinterpret_cast<std::uintptr_t>(other) + (std::uintptr_t(3) << 20));
    std::free(other);
    std::free(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    EXPECT_NE(otherFlags.find(" hg"), std::string::npos) << otherFlags;
}
