// Interrupts (Ctrl-C, SIGTERM from a service manager or `kill`) as a request to quit, so a host
// leaves through its normal quit path (final save, exit status) instead of dying mid-frame.
#pragma once

namespace pm {

// Installs the handlers for SIGINT and SIGTERM; call once, before any library that would install
// its own. A second interrupt while the first is being handled ends the process at once.
void WatchInterrupts();
// True once an interrupt arrived.
bool InterruptRequested();

}  // namespace pm
