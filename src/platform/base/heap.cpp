#include "platform/base/heap.h"

#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace pm {

void PrepareHeapForManyObjects(size_t bytes) {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
#if defined(__linux__) && defined(__GLIBC__)
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    constexpr int kDefaultMmapThreshold = 128 * 1024;  // glibc's own starting value
    // Let one block of that size come from the heap itself rather than a mapping of its own,
    // and keep freed room at the top of the heap instead of handing it back.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kHugePage));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes * 2));
    if (void* block = malloc(bytes)) {
        // Advise the whole 2 MB pages inside the block; freeing it leaves that room, advised,
        // at the top of the heap, where the next allocations are carved out.
        const auto begin = reinterpret_cast<uintptr_t>(block);
        const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
        const uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        free(block);
    }
    mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
#else
    (void)bytes;
#endif
}

}  // namespace pm
