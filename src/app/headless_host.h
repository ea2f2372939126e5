// The headless simulator: the game with no window, a fixed frame time and a seeded random
// source, much faster than real time. Deterministic for a given seed and data directory.
#pragma once

#include "app/options.h"

namespace pm {

// Runs `pixelmaw sim`; returns the process exit status.
int RunHeadless(const SimOptions& options);

}  // namespace pm
