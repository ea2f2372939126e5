// The stand-alone scene pieces: the tornado and its catch, the joint builder, the keyboard mover.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixels/input_movement.h"
#include "pixels/the_jointening.h"
#include "pixels/tornado.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/services/input.h"
#include "platform/world/world.h"

namespace pm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Tornado, TheWhirlGoesRoundTheAxisAndTiltsByTheLift) {
    // The offset has a height of 3 that must not matter: with the axis along y, just its flat part
    // (5, 0, 0) gives the direction, and the last argument gives the length.
    const Vec3 flat = SC_Caught::WhirlForce({5, 3, 0}, {0, 1, 0}, 0, 2);
    EXPECT_NEAR(flat.y, 0, 1e-5f) << "no lift: it stays in the plane";
    EXPECT_NEAR(flat.Length(), 2, 1e-5f);
    // At 130 degrees from the outward direction the cosine is about -0.64, so the force pushes
    // round and also somewhat inwards.
    EXPECT_NEAR(Dot(flat.Normalized(), {1, 0, 0}), std::cos(130 * 3.14159265f / 180), 1e-4f) << "130 degrees on";
    const Vec3 lifted = SC_Caught::WhirlForce({5, 3, 0}, {0, 1, 0}, 45, 1);
    // The lift tips the sideways part of the force, sin 130 = 0.766, out of the plane by 45
    // degrees, giving 0.766 * 0.707 = 0.54. The absolute value leaves open whether that is up or
    // down.
    EXPECT_NEAR(std::fabs(lifted.y), std::sin(130 * 3.14159265f / 180) * std::sin(45 * 3.14159265f / 180), 1e-4f);
}

TEST(Tornado, CatchesABodyOnASpringWhirlsItNearAndLetsItGoOutside) {
    World world;
    GameObject& t = world.CreateObject("Tornado");
    t.AddComponent<SphereCollider>(30.0f).SetTrigger(true);
    t.AddComponent<RigidBody>();
    auto& tornado = t.AddComponent<SC_Tornado>();
    GameObject& b = world.CreateObject("Crate");
    // Ten units out is inside the trigger's radius of 30 and near enough to be whirled.
    b.GetTransform().SetPosition({10, 0, 0});
    b.AddComponent<SphereCollider>(0.5f);
    auto& body = b.AddComponent<RigidBody>();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(tornado.r && tornado.r->isKinematic);
    SC_Caught* caught = b.GetComponent<SC_Caught>();
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(tornado.caughtObject.size(), 1u);
    EXPECT_TRUE(caught->Enabled());
    SpringJoint* spring = b.GetComponent<SpringJoint>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->spring, tornado.GetStrength());
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_GT(body.velocity.Length(), 0) << "pushed round and pulled in";

    b.GetTransform().SetPosition({25, 0, 0});  // in the trigger, beyond maxDistance
    // The speed gained so far is cleared after each move, so the crate is still about where the
    // test put it when the frame is checked.
    body.velocity = {};
    world.Step(kFrame);
    EXPECT_FALSE(caught->Enabled()) << "no whirl out there";
    // Sixty is outside the trigger, and leaving it undoes the catch: the crate goes off the list
    // and its spring is removed. At 25 just the whirl had stopped.
    b.GetTransform().SetPosition({60, 0, 0});
    body.velocity = {};
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(tornado.caughtObject.empty());
    EXPECT_EQ(b.GetComponent<SpringJoint>(), nullptr) << "released";
}

TEST(StandAlonePieces, TheJointeningWeldsNeighboursHarderLowDownAndInputMovementFollowsTheAxes) {
    World world;
    GameObject& model = world.CreateObject("Model");
    auto& welder = model.AddComponent<TheJointening>();
    EXPECT_FLOAT_EQ(welder.BreakForceAt(30), 30 + 128);
    EXPECT_FLOAT_EQ(welder.BreakTorqueAt(30), 30 + 64);
    std::vector<RigidBody*> bodies;
    // All three pieces lie at y = 30, so the expected break force is BreakForceAt(30) = 158. The
    // gaps are 0.5 and 4.5, one inside the welding reach and one outside it.
    for (float x : {0.0f, 0.5f, 5.0f}) {
        GameObject& piece = world.CreateObject("Piece", &model.GetTransform());
        piece.GetTransform().SetPosition({x, 30, 0});
        piece.AddComponent<SphereCollider>(0.5f);
        bodies.push_back(&piece.AddComponent<RigidBody>());
    }
    world.Step(kFrame);
    for (RigidBody* body : bodies) EXPECT_EQ(body->mass, 30);
    FixedJoint* near = bodies[1]->GetComponent<FixedJoint>();
    ASSERT_NE(near, nullptr) << "the neighbour within a unit is welded";
    EXPECT_EQ(near->connectedBody.Get(), bodies[0]);
    EXPECT_FLOAT_EQ(near->breakForce, 158);
    EXPECT_EQ(bodies[2]->GetComponent<FixedJoint>(), nullptr) << "the far piece is not";

    PointerInput input;
    world.GetServices().input = &input;
    GameObject& mover = world.CreateObject("Mover");
    mover.AddComponent<InputMovement>().speed = 10;
    input.SetAxes(1, -1);
    // Sixty frames make one second, so speed 10 gives 10 units along each axis. The diagonal is
    // not scaled down to unit length, which would give about 7.
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_NEAR(mover.GetTransform().Position().x, 10, 0.2f);
    EXPECT_NEAR(mover.GetTransform().Position().z, -10, 0.2f);
}

}  // namespace
}  // namespace pm
