/*
 * Turns an object each frame towards a point that LookPoint derives from the camera's position,
 * and separately adds the depth flag to a camera's existing texture modes.
 */
#include "feedback/small_effects.h"

#include "platform/render/camera.h"
#include "platform/world/world.h"

namespace pm {

void Billboard::Update() {
    Camera* camera = CachedMainCamera();
    if (!camera) return;
    Transform& t = GetTransform();
    const Vec3 self = t.Position();
    const Vec3 target = LookPoint(self, camera->GetTransform().Position());
    const Vec3 forward = target - self;
    // A zero vector has no direction to face, so the previous rotation stays.
    if (forward.x == 0 && forward.y == 0 && forward.z == 0) return;
    t.SetRotation(Quat::LookRotation(forward));
}

void FixMobileDepth::Awake() {
    if (Camera* camera = GetComponent<Camera>())
        camera->SetDepthTextureMode(static_cast<uint8_t>(camera->GetDepthTextureMode() | DepthTextureDepth));
}

}  // namespace pm
