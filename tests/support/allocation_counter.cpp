/*
 * Replaces the global allocation functions so that heap use passes through two counters. operator
 * new takes its memory from malloc, so where malloc is counted one new raises both counters.
 * HeapAllocations therefore reads one of them and never adds them up. Frees are not counted.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PM_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_COUNTS_MALLOC 0
#endif
#endif
#ifndef PM_COUNTS_MALLOC
#define PM_COUNTS_MALLOC 1
#endif

namespace {
// Constant initialisation makes both counters ready before any constructor runs, which matters
// because allocations start that early.
std::atomic<long long> gNews{0};
std::atomic<long long> gMallocs{0};
}  // namespace

#if PM_COUNTS_MALLOC
extern "C" void* __libc_malloc(std::size_t size);  // NOLINT: glibc's own entry point
extern "C" void* malloc(std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

// (g++ cannot see that new and delete are replaced together and warns about malloc/free pairs
// at -O2.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure and throw, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without counting, so an array allocation is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace pm::testing {

long long HeapAllocations() {
    return PM_COUNTS_MALLOC ? gMallocs.load(std::memory_order_relaxed) : gNews.load(std::memory_order_relaxed);
}

bool CountsMalloc() { return PM_COUNTS_MALLOC != 0; }

}  // namespace pm::testing
