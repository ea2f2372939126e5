// Cache hints for loops over objects scattered in memory.
//
// A late-game frame walks a few thousand heap objects (cubes, trails, particles), each a cache
// miss on first touch. Loops that know which object comes a few iterations ahead ask for it
// early, so its memory arrives while the current one is worked on. A hint never faults and
// changes no result.
#pragma once

namespace pm {

// Starts loading the cache line at `address` for reading.
inline void PrefetchRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

// The first `bytes` of an object, one line at a time (64-byte lines).
inline void PrefetchBytes(const void* address, unsigned bytes) {
    const char* p = static_cast<const char*>(address);
    for (unsigned offset = 0; offset < bytes; offset += 64) PrefetchRead(p + offset);
}

}  // namespace pm
