/*
 * Marks the console as running once and logs that start.
 */
#include "platform/debug_console.h"

#include "platform/log.h"

namespace pm {

void DebugConsoleService::Start() {
    if (mRunning) return;
    mRunning = true;
    LogInfo("debug console started");
}

}  // namespace pm
