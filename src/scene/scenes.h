// The game's two scenes, as the scene editor would have authored them:
//   "boot"     the loading screen: a SceneLoader and its progress bar
//   "scnGame"  the game: the GameManager object with every manager it holds
// Builders fill a world; a host registers them with its SceneService.
#pragma once

namespace pm {

class World;
class SceneService;
class GameManager;

inline constexpr const char* kBootScene = "boot";
inline constexpr const char* kGameScene = "scnGame";

void BuildBootScene(World& world);
void BuildGameScene(World& world);

// Registers both scenes with `scenes`.
void RegisterScenes(SceneService& scenes);

// The hub of the game scene, or null while it is not up.
GameManager* FindGameManager(World& world);

}  // namespace pm
