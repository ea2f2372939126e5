// The game scene's main camera and the CameraManager that drives it, from the authored camera
// content (field/camera.json) and the galaxy colours (field/galaxies.json).
//
//   Camera& camera = BuildCamera(world, gm, field);   // before the hub starts up
//   ...                                               // hub starts: the manager frames the holes
//   ShowGalaxyBackground(camera, field, gm);          // after start-up, once the record is read
#pragma once

namespace pm {

class World;
class Camera;
class GameManager;
struct FieldContent;

// The tag the engine finds the main camera by.
inline constexpr const char* kMainCameraTag = "MainCamera";

// Creates the root object "Main Camera" (tagged "MainCamera") with its Camera, posed as the
// opening framing (one level-1 hole), and the CameraManager as a child of the hub's object,
// assigned to gm.CameraManager with the framing table, drag bound and look position.
Camera& BuildCamera(World& world, GameManager& gm, const FieldContent& content);

// Background = the colour of the galaxy in play (entry galaxy mod count); galaxy 0 without a
// player manager. Needs the player record, so it runs after the hub's start-up.
void ShowGalaxyBackground(Camera& camera, const FieldContent& content, const GameManager& gm);

}  // namespace pm
