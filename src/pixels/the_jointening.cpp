/*
 * At start, gathers the bodies and colliders at and below its object, then tests them pair by pair
 * and adds a breakable joint for each match. Both lists are filled before the loop adds any joint.
 */
#include "pixels/the_jointening.h"

#include <cmath>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// The nearest body counts, searching from the collider's own object up to the root; null when
// there is none.
RigidBody* AttachedBody(Collider& c) {
    for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (auto* body = t->Object().GetComponent<RigidBody>()) return body;
    }
    return nullptr;
}

}  // namespace

// With the default values, height 30 gives 30 + 2^7 = 158 here and 30 + 64 = 94 for the torque.
float TheJointening::BreakForceAt(float height) const { return breakforce + std::pow(32 - height, heightMulti); }

float TheJointening::BreakTorqueAt(float height) const {
    return breakforce + 0.5f * std::pow(32 - height, heightMulti);
}

void TheJointening::Start() {
    std::vector<RigidBody*> bodies;
    Object().GetComponentsInChildren(bodies);
    std::vector<Collider*> colliders;
    Object().GetComponentsInChildren(colliders);
    Transform& root = GetTransform();
    for (RigidBody* body : bodies) {
        body->mass = overrideMass;
        const Vec3 at = body->GetTransform().Position();
        for (Collider* collider : colliders) {
            // Without the body test, a body would be jointed to its own colliders.
            if (&collider->GetTransform().Root() != &root.Root() || AttachedBody(*collider) == body) continue;
            if (!collider->Overlaps(at, 1)) continue;
            const float height = collider->GetTransform().Position().y;
            auto& joint = collider->Object().AddComponent<FixedJoint>();
            joint.connectedBody = body;
            joint.breakForce = BreakForceAt(height);
            joint.breakTorque = BreakTorqueAt(height);
        }
    }
}

}  // namespace pm
