// Two small scene components of the feedback set:
//   Billboard       turns its object every frame to face the camera's horizontal position
//                   mirrored through the world origin, at the object's own height
//   FixMobileDepth  adds the depth flag to the depth-texture mode of the camera on its object,
//                   once, when the component wakes (the game's shaders need the depth on phones)
#pragma once

#include "core/custom_behaviour.h"
#include "platform/base/math.h"

namespace pm {

class Billboard final : public CustomBehaviour {
    PM_COMPONENT(Billboard)
public:
    // The point the object at `self` looks at with the camera at `camera`.
    static Vec3 LookPoint(Vec3 self, Vec3 camera) { return {-camera.x, self.y, -camera.z}; }

protected:
    void Update() override;
};

class FixMobileDepth final : public Component {
    PM_COMPONENT(FixMobileDepth)

protected:
    void Awake() override;
};

}  // namespace pm
