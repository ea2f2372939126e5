// TutorialHand: the pointing hand of a tutorial step. Placed next to the element it explains,
// it keeps to it while the layout moves (a banner pushing the interface up) and nods towards
// it, on real time so it still moves behind a paused game.
//
//   hand->PointAt(*target, {0, -150, 0});   // canvas units for interface elements
#pragma once

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"

namespace pm {

class TutorialHand final : public CustomBehaviour {
    PM_COMPONENT(TutorialHand)
public:
    // Nod: this far towards the target and back, canvas units, every NodSeconds.
    float NodDistance = 28;
    float NodSeconds = 0.8f;

    // Places the hand at the target's position plus `offset` and keeps it there.
    void PointAt(GameObject& target, Vec3 offset);
    GameObject* Target() const { return mTarget.Get(); }

    // The place `offset` from `target`: for interface elements the target's pivot in canvas
    // units plus the offset, written as the hand's anchored position in its parent; for scene
    // objects the world position plus the offset.
    static void Place(GameObject& hand, GameObject& target, Vec3 offset);

protected:
    void LateUpdate() override;

private:
    Weak<GameObject> mTarget;
    Vec3 mOffset;
};

}  // namespace pm
