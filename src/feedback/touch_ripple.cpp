/*
 * Turns a fresh primary press into one ring wave on the field. Update checks the press, FieldPoint
 * projects its pixel position onto the plane y = 0, and the result goes to Waves as a RingWave.
 */
#include "feedback/touch_ripple.h"

#include "core/game_manager.h"
#include "feedback/ring_waves.h"
#include "platform/render/camera.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kRippleSeconds = 0.45f;  // real time
constexpr float kAboveField = 0.04f;     // world units: over the field, under the rims' height

}  // namespace

bool TouchRipple::FieldPoint(Vec2 pixels, Vec3& out) const {
    World& world = GetWorld();
    Camera* camera = MainCamera(world);
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(pixels, Canvas::ScreenOf(world));
    if (ray.direction.y > -1e-4f) return false;  // level with the field or looking away from it
    // Solves origin.y + distance * direction.y = 0: from height 10 with direction.y = -0.5 the
    // distance is 20.
    const float distance = -ray.origin.y / ray.direction.y;
    // An origin on or below the plane gives no hit in front of the ray.
    if (distance <= 0) return false;
    out = ray.GetPoint(distance);
    return true;
}

void TouchRipple::Update() {
    const PointerInput* input = GetWorld().GetServices().input;
    if (!input || !input->GetPrimaryDown() || !Waves || !Hub || !Hub->isGameStarted) return;
    if (Interface && Interface->IsPointerOverUI()) return;
    Vec3 at;
    if (!FieldPoint(input->PrimaryPosition(), at)) return;
    at.y = kAboveField;
    RingWave wave;
    wave.position = at;
    wave.color = RingColor;
    // The ring starts at a fifth of its final size: 1.6 for a Diameter of 8.
    wave.fromDiameter = Diameter * 0.2f;
    wave.toDiameter = Diameter;
    wave.seconds = kRippleSeconds;
    Waves->Spawn(wave);
}

}  // namespace pm
