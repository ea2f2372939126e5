// What the command line asks for. Parsed by command_line.cpp, used by the hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/windowed_ads.h"

namespace pm {

struct PlayOptions {
    std::string dataDir;       // empty = the platform's default data directory
    std::string remoteConfig;  // empty = remote_config.json in the data directory
    int windowWidth = 540;     // points; a tall phone's portrait shape
    int windowHeight = 1170;
    int frames = 0;                 // quit after this many frames, each 1/60 s of game time; 0 = until closed
    std::string screenshotFile;     // PNG of the last frame drawn; empty = none
    AdsFill ads = AdsFill::NoFill;  // interstitials: no fill unless "simulated" is asked for
};

struct SimOptions {
    double seconds = 600;  // simulated unscaled seconds after the boot
    int fps = 60;
    uint64_t seed = 1;
    std::string dataDir;
    std::string remoteConfig;
    std::string scriptFile;
    std::string bot;  // "" or "greedy"
    double tapsPerSecond = 0;
    std::string reportFile;  // "" = none, "-" = stdout
    std::string csvFile;
    bool printEvents = false;
    // Particles and trails: nothing draws them here and they change no number, so by default
    // they do not run. A test turns them on to show the results are the same.
    bool simulateVisuals = false;
};

}  // namespace pm
