// RigidBody and joints: the small dynamics a few stand-alone scene components need (a tornado
// that pulls bodies round, a builder that welds pieces together). The cubes of the game do not
// use them; they ride their pictures and fall into holes on their own paths.
//
//   body.AddForce({0, 10, 0});        // newtons, applied at the next fixed step
//   joint.connectedBody = &other;     // a spring towards another body
//
// Each fixed step (FixedUpdate, in component order): joints add their forces, then a body that
// is not kinematic turns its summed force into velocity (F / mass) and moves. No collisions, no
// gravity: what moves a body is what the game applies.
#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class RigidBody final : public Component {
    PM_COMPONENT(RigidBody)
public:
    float mass = 1;            // kilograms; kept above a tiny minimum
    bool isKinematic = false;  // moved by its transform only; forces are ignored
    Vec3 velocity;             // world units per second

    // Summed until the next fixed step, then cleared.
    void AddForce(Vec3 force) { mForce += force; }
    Vec3 PendingForce() const { return mForce; }

protected:
    void FixedUpdate() override;

private:
    Vec3 mForce;
};

// Pulls its body towards the connected body's anchor with a force `spring` per unit of
// stretch (no rest length).
class SpringJoint final : public Component {
    PM_COMPONENT(SpringJoint)
public:
    Weak<RigidBody> connectedBody;
    bool autoConfigureConnectedAnchor = true;  // off: connectedAnchor is used as given
    Vec3 connectedAnchor;                      // in the connected body's local space
    float spring = 10;

    // The anchor point in world space.
    Vec3 ConnectedAnchorWorld() const;

protected:
    void FixedUpdate() override;
};

// Holds its body at the offset it had from the connected body when the joint was made. It
// breaks (and removes itself) once holding would need more than breakForce.
class FixedJoint final : public Component {
    PM_COMPONENT(FixedJoint)
public:
    Weak<RigidBody> connectedBody;
    float breakForce = 1e30f;   // newtons
    float breakTorque = 1e30f;  // kept for the record; bodies here do not turn
    bool IsBroken() const { return mBroken; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Vec3 mOffset;
    bool mBroken = false;
};

}  // namespace pm
