// PM_ASSERT(condition): an invariant, checked where it is written.
//
// On in the debug and asan presets (the build defines PIXELMAW_ASSERTS), compiled out in release,
// where the condition is not evaluated. A failed assertion prints the condition and its place and
// aborts, so a test or a fuzzer stops at the first broken invariant instead of much later.
#pragma once

namespace pm {

[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);

}  // namespace pm

#if defined(PIXELMAW_ASSERTS)
#define PM_ASSERT(condition) ((condition) ? static_cast<void>(0) : ::pm::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define PM_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
