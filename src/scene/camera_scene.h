// The game scene's main camera and the CameraManager that drives it, from the authored camera
// content (field/camera.json). Its background starts as the first galaxy's colour; the galaxy
// manager fades it to the galaxy in play at start-up.
//
//   Camera& camera = BuildCamera(world, gm, field);   // before the hub starts up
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

}  // namespace pm
