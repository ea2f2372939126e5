// Heap set-up for a process that keeps thousands of small objects alive and touches them all
// every frame.
//
// A late game holds a few thousand cubes, each a handful of heap objects read every frame.
// Spread over 4 KB pages, nearly every first touch also misses the address cache (TLB). Where
// the system offers it (Linux with glibc and transparent huge pages in "madvise" or "always"
// mode) this sets aside room at the top of the heap in 2 MB pages, so the objects made later
// share a few dozen pages instead of thousands. Elsewhere it does nothing. No result depends
// on it; only the speed does.
#pragma once

#include <cstddef>

namespace pm {

// Once per process, before the scene is built; later calls do nothing. `bytes`: room kept in
// huge pages (default 64 MB of address space; memory is only used as objects fill it).
void PrepareHeapForManyObjects(size_t bytes = size_t{64} << 20);

}  // namespace pm
