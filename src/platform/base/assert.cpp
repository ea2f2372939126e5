#include "platform/base/assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/log.h"

namespace pm {

void AssertFailed(const char* condition, const char* file, int line) {
    TerminalLog().FlushUnlocked();  // the lines before it first, in their order
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace pm
