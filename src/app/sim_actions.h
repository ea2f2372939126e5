// The script actions that act on the game the way a player does: through the simulated finger
// on the real buttons (SimPlayer) and through the simulated advertising answer. Shared by the
// simulator's script and the web page's test hook, window.pixelmaw.act(step).
//
// The actions that end or report a run ("report", "quit", "stop") belong to the host:
// PlayerAction leaves them alone.
#pragma once

#include <string>

#include "app/sim_script.h"

namespace pm {

class GameApp;
class SimPlayer;

struct ActionResult {
    bool handled = false;  // false: not a player action; the host deals with it
    std::string refused;   // why the action could not be done now (nothing pressed); empty = done
};

// Runs one validated step (ParseScript checked its fields).
ActionResult PlayerAction(GameApp& app, SimPlayer& player, const ScriptStep& step);

}  // namespace pm
