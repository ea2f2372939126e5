// System libraries behind the window and the renderer (SDL's video back end, the GL driver)
// allocate memory they keep until the process ends and never free. That is not ours to free,
// and in sanitizer builds the leak checker would report it at exit. Inside this scope the leak
// checker ignores what the current thread allocates; outside sanitizer builds it is nothing.
//
//   ForeignAllocationsScope systemLibraries;  // around calls into SDL video or GL
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pm {

class ForeignAllocationsScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    ForeignAllocationsScope() { __lsan_disable(); }
    ~ForeignAllocationsScope() { __lsan_enable(); }
#else
    ForeignAllocationsScope() {}  // user-provided, so a scope variable is never "unused"
    ~ForeignAllocationsScope() {}
#endif
    ForeignAllocationsScope(const ForeignAllocationsScope&) = delete;
    ForeignAllocationsScope& operator=(const ForeignAllocationsScope&) = delete;
};

}  // namespace pm
