// The game on a machine with no display: a short session played by the greedy bot in a
// throw-away data directory, told in a few plain lines. The player's own save is never touched.
#pragma once

#include "app/options.h"

namespace pm {

// Plays `seconds` of simulated time (taps, the bot's purchases) and prints what happened to
// stdout. Returns the process exit status.
int RunHeadlessDemo(const PlayOptions& options, double seconds = 60);

}  // namespace pm
