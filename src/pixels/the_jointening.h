// TheJointening: welds the pieces of a model together when it starts. Every body among its
// object and children gets mass overrideMass, and every collider of the model within one unit of
// a body (on another body) is fixed to it with a joint that holds harder the lower it sits:
// breakforce + (32 - height) ^ heightMulti. A stand-alone scene piece.
#pragma once

#include "core/custom_behaviour.h"

namespace pm {

class TheJointening final : public CustomBehaviour {
    PM_COMPONENT(TheJointening)
public:
    float breakforce = 30;
    float overrideMass = 30;
    float heightMulti = 7;

    // The break force and torque of a joint on a collider at `height`.
    float BreakForceAt(float height) const;
    float BreakTorqueAt(float height) const;

protected:
    void Start() override;
};

}  // namespace pm
