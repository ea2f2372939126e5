// The desktop game in a real window.
#pragma once

#include "app/options.h"

namespace pm {

// Runs `pixelmaw [play]`; returns the process exit status.
int RunDesktop(const PlayOptions& options);

}  // namespace pm
