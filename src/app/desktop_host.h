// The desktop game in a real window: SDL2 + OpenGL ES 3.0, portrait, the mouse as touch, sound
// through the SDL audio device (silent, with one log line, when there is none).
//
// Without a display (the video system cannot start) it says so and runs the headless
// simulator for 60 simulated seconds instead, as a terminal-only machine can.
#pragma once

#include "app/options.h"

namespace pm {

// Runs `pixelmaw [play]`; returns the process exit status.
int RunDesktop(const PlayOptions& options);

}  // namespace pm
