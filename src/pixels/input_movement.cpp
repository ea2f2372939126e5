/*
 * Moves its object along x and z by the two input axes, scaled by frame time so that the pace does
 * not depend on frame rate.
 */
#include "pixels/input_movement.h"

#include "platform/services/input.h"
#include "platform/world/world.h"

namespace pm {

void InputMovement::Update() {
    const PointerInput* input = GetWorld().GetServices().input;
    if (!input) return;
    const float dt = GetWorld().GetTime().deltaTime;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() +
                  Vec3{input->GetAxis("Horizontal") * speed * dt, 0, input->GetAxis("Vertical") * speed * dt});
}

}  // namespace pm
