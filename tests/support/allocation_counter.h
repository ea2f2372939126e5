// Counts the test program's heap allocations, for tests that prove a steady frame allocates nothing.
//
//   long long before = pm::testing::HeapAllocations();
//   ...frames...
//   EXPECT_EQ(pm::testing::HeapAllocations() - before, 0);
//
// The whole test program shares one counter (allocation_counter.cpp replaces global operator new
// once for every test). Outside sanitizer builds it also counts one level lower, in front of the
// C library's malloc, so direct mallocs are seen as well; sanitizer builds own malloc, and there
// only operator new is counted.
#pragma once

namespace pm::testing {

// Allocations since the program started: every malloc where that is counted, else every
// operator new.
long long HeapAllocations();

// Whether HeapAllocations sees direct mallocs too (false in sanitizer builds).
bool CountsMalloc();

}  // namespace pm::testing
