// The game options of the scene, authored in assets/scene/game_options.json: the input
// mechanic, the start countdown, the name field and the tap-on-time devices, with the
// countdown label and the bar laid out in assets/ui/tap_on_time.json.
//
//   BuildInterface(world, hub, assets);   // first: the HUD and the main menu
//   BuildGameOptions(world, hub, assets); // fills hub.GameOptions before the hub starts it
//
// The default game uses the tap mechanic, no countdown and no name field; the tap-on-time bar
// and target exist as templates and are made (and hear touches) only when the file asks.
#pragma once

#include <filesystem>

namespace pm {

class World;
class GameManager;

void BuildGameOptions(World& world, GameManager& hub, const std::filesystem::path& assetsDir);

}  // namespace pm
