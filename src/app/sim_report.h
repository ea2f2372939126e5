// The run report: what the game holds and what its interface shows right now, as one JSON
// object. The simulator writes it (--report, the "report" step); the web page hands it to
// tests through window.pixelmaw.report(). Fields of systems the game does not have are absent.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace pm {

class GameApp;
class SimPlayer;

// The host's side of the report: its clocks and its seed.
struct RunClock {
    double gameSeconds = 0;  // unscaled seconds since the game scene came up
    int64_t frames = 0;      // frames since the game scene came up
    int64_t bootFrames = 0;  // frames the boot screen took
    double wallSeconds = 0;  // real seconds since the run started
    uint64_t seed = 0;
};

// The part of the screen the field is seen through: between the bottom of the HUD's top bar and
// the top of the upgrade row, across the whole width, in viewport units (0..1, bottom-left
// origin). The whole screen when either element is missing.
struct FieldViewport {
    float bottom = 0;
    float top = 1;
};
FieldViewport FieldViewportOf(GameApp& app);

// Pictures riding a ring whose every cube is in front of the main camera and inside the field
// viewport right now. 0 before the game scene is up or without a camera.
int CountPicturesVisible(GameApp& app);

// `player`: the host's simulated finger, which knows which booster buttons and offers are up.
nlohmann::ordered_json BuildRunReport(GameApp& app, const SimPlayer& player, const RunClock& clock);

}  // namespace pm
