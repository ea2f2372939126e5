/*
 * Trigger events decide which bodies are caught; the physics step then moves them. Entering gives
 * a body an SC_Caught with a spring and lists it in caughtObject, and leaving releases it and
 * takes it off the list. In between, the tornado switches each SC_Caught on or off by distance,
 * and SC_Caught adds the whirl force itself, reading the axis, lift and strength from the tornado.
 */
#include "pixels/tornado.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/world/world.h"

namespace pm {

namespace {

RigidBody* BodyOf(Component& c) {
    for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (auto* body = t->Object().GetComponent<RigidBody>()) return body;
    }
    return nullptr;
}

}  // namespace

void SC_Tornado::Start() {
    // WhirlForce needs a unit axis: its projection onto the plane is wrong for any other length.
    rotationAxis = rotationAxis.Normalized();
    r = GetComponent<RigidBody>();
    if (r) r->isKinematic = true;
}

void SC_Tornado::OnTriggerEnter(Collider& other) {
    RigidBody* body = BodyOf(other);
    if (!body || body->isKinematic) return;
    GameObject& object = body->Object();
    SC_Caught* caught = object.GetComponent<SC_Caught>();
    // A body that was caught before keeps its SC_Caught, so Init can run again on the same one;
    // the search below keeps it listed once.
    if (!caught) caught = &object.AddComponent<SC_Caught>();
    caught->Init(this, r, tornadoStrength);
    for (const Weak<SC_Caught>& c : caughtObject) {
        if (c.Get() == caught) return;
    }
    caughtObject.emplace_back(caught);
}

void SC_Tornado::OnTriggerExit(Collider& other) {
    RigidBody* body = BodyOf(other);
    SC_Caught* caught = body ? body->Object().GetComponent<SC_Caught>() : nullptr;
    if (!caught) return;
    caught->Release();
    std::erase_if(caughtObject, [caught](const Weak<SC_Caught>& c) { return c.Get() == caught; });
}

void SC_Tornado::FixedUpdate() {
    const Vec3 at = GetTransform().Position();
    for (const Weak<SC_Caught>& weak : caughtObject) {
        SC_Caught* caught = weak.Get();
        // The list holds weak references, so an entry may outlive its component.
        if (!caught) continue;
        const Vec3 p = at - caught->GetTransform().Position();
        if (p.Length() <= maxDistance) {
            caught->SetEnabled(true);
        } else {
            // The product is p itself, so the pull grows with distance: 25 units away gives a
            // force of 25. The spring stays attached out here.
            if (RigidBody* body = caught->GetComponent<RigidBody>()) body->AddForce(p.Normalized() * p.Length());
            caught->SetEnabled(false);
        }
    }
}

void SC_Caught::Init(SC_Tornado* tornadoRef, RigidBody* tornadoRigidbody, float springForce) {
    mTornado = tornadoRef;
    SetEnabled(true);
    // Catching again replaces the spring, so springs do not pile up on the body.
    if (SpringJoint* old = mSpring.Get()) GetWorld().Destroy(*old);
    auto& spring = Object().AddComponent<SpringJoint>();
    spring.spring = springForce;
    spring.connectedBody = tornadoRigidbody;
    spring.autoConfigureConnectedAnchor = false;
    spring.connectedAnchor = {0, GetTransform().Position().y, 0};
    mSpring = &spring;
}

void SC_Caught::Release() {
    SetEnabled(false);
    if (SpringJoint* spring = mSpring.Get()) GetWorld().Destroy(*spring);
    mSpring = {};
}

void SC_Caught::Update() {
    if (SpringJoint* spring = mSpring.Get()) spring->connectedAnchor.y = GetTransform().Position().y;
}

// With axis +y, lift 45 and strength 50, offset (2, 5, 0) flattens to u = (1, 0, 0). Turning it
// 130 degrees leaves cos 130 = -0.64 along u, which the tilt about u keeps: about 32 inward, 27
// round and 27 up. Distance from the axis does not change the size.
Vec3 SC_Caught::WhirlForce(Vec3 offset, Vec3 axis, float lift, float strength) {
    Vec3 u = offset - axis * Dot(offset, axis);  // in the plane normal to the axis
    u = u.Normalized();
    const Vec3 round = Quat::AngleAxis(130, axis) * u;
    const Vec3 tilted = Quat::AngleAxis(lift, u) * round;
    return tilted * strength;
}

void SC_Caught::FixedUpdate() {
    SC_Tornado* tornado = mTornado.Get();
    RigidBody* body = GetComponent<RigidBody>();
    if (!tornado || !body) return;
    const Vec3 offset = GetTransform().Position() - tornado->GetTransform().Position();
    body->AddForce(WhirlForce(offset, tornado->GetRotationAxis(), tornado->lift, tornado->rotationStrength));
}

}  // namespace pm
