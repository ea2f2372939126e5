// SC_Tornado and SC_Caught: a tornado that catches the bodies entering its trigger and whirls
// them round its axis. A stand-alone scene piece; the game's own flow does not use it.
//
// A caught body hangs on a spring to the tornado (spring force tornadoStrength) and is pushed
// round the axis and upwards while it is within maxDistance; farther out the tornado pulls it
// straight back and the whirl stops until it is near again.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"

namespace pm {

class RigidBody;
class SpringJoint;
class SC_Caught;

class SC_Tornado final : public CustomBehaviour {
    PM_COMPONENT(SC_Tornado)
public:
    float maxDistance = 20;
    Vec3 rotationAxis{0, 1, 0};  // normalised when it starts
    float lift = 45;             // degrees the whirl tilts upwards
    float rotationStrength = 50;
    float tornadoStrength = 2;  // spring force of the catch
    RigidBody* r = nullptr;     // its own body, made kinematic
    std::vector<Weak<SC_Caught>> caughtObject;

    float GetStrength() const { return tornadoStrength; }
    Vec3 GetRotationAxis() const { return rotationAxis; }

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void FixedUpdate() override;
};

class SC_Caught final : public CustomBehaviour {
    PM_COMPONENT(SC_Caught)
public:
    // Enables the whirl and hangs the body on a spring to the tornado's body.
    void Init(SC_Tornado* tornadoRef, RigidBody* tornadoRigidbody, float springForce);
    // Stops the whirl and removes the spring.
    void Release();

    // The whirl's push on a body at `offset` from the tornado: round `axis` (130 degrees on from
    // the outward direction) and tilted `lift` degrees upwards, times `strength`.
    static Vec3 WhirlForce(Vec3 offset, Vec3 axis, float lift, float strength);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    Weak<SC_Tornado> mTornado;
    Weak<SpringJoint> mSpring;
};

}  // namespace pm
