#include "app/desktop_host.h"

#include <cstdio>

#include "app/headless_host.h"

namespace pm {

int RunDesktop(const PlayOptions& options) {
    // The windowed host comes with the renderer; until then the game runs headless.
    std::fprintf(stderr,
                 "pixelmaw: this build has no desktop window yet; running the headless simulator instead "
                 "(60 simulated seconds)\n");
    SimOptions sim;
    sim.seconds = 60;
    sim.dataDir = options.dataDir;
    sim.remoteConfig = options.remoteConfig;
    sim.reportFile = "-";
    return RunHeadless(sim);
}

}  // namespace pm
