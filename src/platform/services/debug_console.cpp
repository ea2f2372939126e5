/*
 * Starts the console once: a repeat call returns before logging again.
 */
#include "platform/services/debug_console.h"

#include "platform/base/log.h"

namespace pm {

void DebugConsoleService::Start() {
    if (mRunning) return;
    mRunning = true;
    LogInfo("debug console started");
}

}  // namespace pm
