// The interface of the game scene, as the scene editor would have authored it: one portrait
// canvas with an EventSystem, a safe-area container, every panel of the Panels list with its
// controls, laid out by assets/ui/layout.json.
//
//   UIManager* ui = BuildInterface(world, hub, assetsDir);   // assigns hub.UIManager
//
// Every element's object carries its layout name, so a tool finds a control on screen with
//   std::optional<Vec2> play = UiElementScreenCenter(world, "MainMenu.ButtonPlay");  // pixels
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/math.h"

namespace pm {

class World;
class GameManager;
class GameObject;
class UIManager;

// Builds the canvas and the panels and assigns hub.UIManager (started later by the hub's
// start-up). A layout that cannot be read is logged and every element falls back to a default
// box, so the game still runs. Returns the manager.
UIManager* BuildInterface(World& world, GameManager& hub, const std::string& assetsDir);

// The live interface element of that layout name, or null.
GameObject* FindUiElement(World& world, std::string_view name);
// Centre of the element's rectangle in screen pixels (bottom-left origin), as a press there
// would need it; nothing when the element does not exist.
std::optional<Vec2> UiElementScreenCenter(World& world, std::string_view name);

}  // namespace pm
