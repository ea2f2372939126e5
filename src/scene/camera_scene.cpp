#include "scene/camera_scene.h"

#include "core/game_manager.h"
#include "feedback/camera_manager.h"
#include "platform/render/camera.h"
#include "platform/world/game_object.h"
#include "platform/world/scene_service.h"
#include "platform/world/services.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"
#include "scene/field_content.h"

namespace pm {

namespace {

// World units. The framing poses stand 60-200 units from the holes; a near plane of 1 keeps
// depth precision there, and 1000 reaches past the outer ring at the widest pose.
constexpr float kNearClip = 1.0f;
constexpr float kFarClip = 1000.0f;

}  // namespace

Camera& BuildCamera(World& world, GameManager& gm, const FieldContent& content) {
    const CameraContent& authored = content.Camera;
    GameObject& object = world.CreateObject("Main Camera");
    object.SetTag(kMainCameraTag);
    // The opening pose: the manager keeps the camera where it is until the first hole exists.
    for (const CameraPositionData& d : authored.cameraPositionDatas) {
        if (d.MaximumHoleLevel == 1 && d.MaximumHaleCount == 1) {
            object.GetTransform().SetPositionAndRotation(d.CameraPosition * d.CameraPositionMultiplier,
                                                         Quat::Euler(d.CameraRotation));
            break;
        }
    }
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(CameraManager::kGameFieldOfView);
    camera.SetNearClip(kNearClip);
    camera.SetFarClip(kFarClip);
    if (!content.ColorOfGalaxies.empty()) camera.SetBackgroundColor(content.ColorOfGalaxies.front());
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(object);

    GameObject& holder = world.CreateObject("CameraManager", &gm.GetTransform());
    CameraManager& manager = holder.AddComponent<CameraManager>();
    manager.cameraPositionDatas = authored.cameraPositionDatas;
    manager.maxZoomHoleCounts = authored.maxZoomHoleCounts;
    manager.SetLookPosition(authored.mLookPosition);
    gm.CameraManager = &manager;
    return camera;
}

}  // namespace pm
