// The simulator's script: a JSON array of steps {"at": seconds, "do": ACTION, ...}, run in
// order when the simulated clock reaches them. Loading validates every step, so a bad script
// is a usage error that names the step's index before anything runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"

namespace pm {

struct ScriptStep {
    double at = 0;       // simulated unscaled seconds since the game scene is up
    std::string action;  // "play", "tap", "buy", ...
    Json args;           // the whole step object, for the action's own fields (checked)
};

struct ScriptLoadResult {
    std::vector<ScriptStep> steps;
    std::string error;  // empty on success; names the step index otherwise
    bool Ok() const { return error.empty(); }
};

// Parses and validates a script text: JSON nested no deeper than kMaxJsonDepth, every step's
// fields of the type and range its action reads (finite times, taps inside the viewport, known
// upgrade kinds, a file name for reports).
ScriptLoadResult ParseScript(const std::string& text);

// The actions a script may use.
const std::vector<std::string>& ScriptActions();

}  // namespace pm
