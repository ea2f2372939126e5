/*
 * Steps bodies and their joints once per fixed step. Springs act through the body's summed force,
 * while a fixed joint writes position and velocity directly, so it also holds a kinematic body.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kMinMass = 1e-4f;

}  // namespace

void RigidBody::FixedUpdate() {
    const float dt = GetWorld().GetTime().fixedDeltaTime;
    if (!isKinematic) {
        // Velocity changes before the position uses it: force 10 on mass 2 with dt 0.02 adds 0.1,
        // and from rest moves 0.002.
        velocity += mForce * (dt / std::max(mass, kMinMass));
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + velocity * dt);
    }
    // Cleared for kinematic bodies too, or the stored force would be released at once when
    // isKinematic is turned off.
    mForce = {};
}

Vec3 SpringJoint::ConnectedAnchorWorld() const {
    const RigidBody* other = connectedBody.Get();
    if (!other) return connectedAnchor;
    const Transform& t = other->GetTransform();
    return t.Position() + t.Rotation() * connectedAnchor;
}

void SpringJoint::FixedUpdate() {
    RigidBody* body = GetComponent<RigidBody>();
    if (!body || !connectedBody.Get()) return;
    body->AddForce((ConnectedAnchorWorld() - GetTransform().Position()) * spring);
}

void FixedJoint::Start() {
    if (const RigidBody* other = connectedBody.Get())
        mOffset = GetTransform().Position() - other->GetTransform().Position();
}

void FixedJoint::FixedUpdate() {
    RigidBody* body = GetComponent<RigidBody>();
    const RigidBody* other = connectedBody.Get();
    if (mBroken || !body || !other) return;
    const float dt = GetWorld().GetTime().fixedDeltaTime;
    const Vec3 target = other->GetTransform().Position() + mOffset;
    // The force that would bring the body back within one step.
    const Vec3 drift = target - GetTransform().Position();
    // Inverts d = F / m * dt²: drift 0.01 at mass 1 and dt 0.02 needs 25.
    const float needed = drift.Length() * std::max(body->mass, kMinMass) / (dt * dt);
    if (needed > breakForce) {
        mBroken = true;
        GetWorld().Destroy(*this);
        return;
    }
    GetTransform().SetPosition(target);
    body->velocity = other->velocity;
}

}  // namespace pm
