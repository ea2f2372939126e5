/*
 * Signal handlers set a lock-free flag that the host polls through InterruptRequested; a second
 * signal ends the process from inside the handler.
 */
#include "platform/services/interrupt.h"

#include <atomic>
#include <csignal>

#include "platform/base/log.h"

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace pm {

namespace {

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

#ifndef __EMSCRIPTEN__
void OnInterrupt(int signal) {
    // Impatient: a second interrupt means the quit itself is stuck.
    if (gInterrupted.exchange(true)) {
        // Flushed here because _exit runs no destructors or atexit handlers; SIGINT (2) then exits
        // with status 130.
        TerminalLog().FlushUnlocked();
        ::_exit(128 + signal);
    }
}
#endif

}  // namespace

void WatchInterrupts() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

// Relaxed order is enough, since the flag publishes no other data.
bool InterruptRequested() { return gInterrupted.load(std::memory_order_relaxed); }

}  // namespace pm
