// The tutorials of the game scene, authored in assets/ui/tutorial.json: the picture book's
// cards and play button (inside the Tutorial panel), the hint groups of the four steps (each
// under the panel it explains), and the pointing hand drawn from assets/ui/hand.txt.
//
//   BuildInterface(world, hub, assets);    // first: the panels the hints sit in
//   BuildTutorials(world, hub, assets);    // assigns hub.TutorialManager
//
// A file that cannot be read is logged; the game then runs without hints or picture book
// content (the manager still exists and keeps the stored flags).
#pragma once

#include <filesystem>

namespace pm {

class World;
class GameManager;

void BuildTutorials(World& world, GameManager& hub, const std::filesystem::path& assetsDir);

}  // namespace pm
