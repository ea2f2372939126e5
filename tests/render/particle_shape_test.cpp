// A hole's ring swirl: particles born on the rim circle (scaled with the ring), turning about the
// ring's axis the way a pulled cube turns, the other way on a mirrored ring, drifting inwards and
// shrinking as they age.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/particle_effect.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

struct Swirl {
    World world;
    ParticleEffect* fx = nullptr;

    Swirl(Vec3 at, float xScale, float scale) {
        GameObject& o = world.CreateObject("Ring");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale({xScale * scale, scale, scale});
        ParticleMain main;
        main.playOnAwake = false;
        main.startLifetime = 10;
        main.startSpeed = 3;  // straight up: no random direction
        main.startSize = 1;
        main.endSizeScale = 0;
        fx = &o.AddComponent<ParticleEffect>(main);
        fx->SetEmission({0, 0});
        ParticleShape shape;
        shape.radius = 5;
        shape.orbitSpeed = 90;  // a quarter turn a second
        shape.inwardSpeed = 1;
        shape.randomDirection = false;
        fx->SetShape(shape);
    }
    Vec3 Offset(int i) const { return fx->GetParticle(i).position - fx->GetTransform().Position(); }
};

float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

TEST(RenderParticleShape, BornOnTheScaledRimTurningLikeAPulledCubeAndDriftingIn) {
    struct Case {
        float xScale;  // -1: a ring mirrored for a hole spinning back
        float scale;
    };
    for (Case c : {Case{1, 1}, Case{1, 2}, Case{-1, 1}}) {
        SCOPED_TRACE(testing::Message() << "x scale " << c.xScale << ", scale " << c.scale);
        Swirl s({10, 0, -4}, c.xScale, c.scale);
        s.fx->Emit(8);
        ASSERT_EQ(s.fx->AliveCount(), 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(Flat(s.Offset(i)), 5 * c.scale, 1e-3f) << "on the rim, scaled with the ring";
            EXPECT_NEAR(s.Offset(i).y, 0, 1e-4f);
            EXPECT_NEAR(s.fx->GetParticle(i).size, c.scale, 1e-4f);
        }
        const Vec3 before = s.Offset(0);
        s.fx->Simulate(1);
        const Vec3 after = s.Offset(0);
        // The turn a hole gives its cubes (about +Y by the angle), mirrored with the ring.
        const Vec3 expected = Quat::AngleAxis(90 * (c.xScale < 0 ? -1.0f : 1.0f), Vec3::Up()) * before;
        const float inward = 1 * c.scale;
        const float keep = (Flat(before) - inward) / Flat(before);
        EXPECT_NEAR(after.x, expected.x * keep, 1e-2f);
        EXPECT_NEAR(after.z, expected.z * keep, 1e-2f);
        EXPECT_NEAR(after.y, 3, 1e-3f) << "start speed straight up";
        EXPECT_NEAR(s.fx->GetParticle(0).size, c.scale * 0.9f, 1e-3f) << "shrinks toward its end size";
    }
}

// A particle never overshoots the axis: it stops at the centre.
TEST(RenderParticleShape, InwardDriftStopsAtTheAxis) {
    Swirl s({0, 0, 0}, 1, 1);
    s.fx->Emit(1);
    s.fx->Simulate(6);  // 6 units of drift on a 5-unit radius
    EXPECT_NEAR(Flat(s.Offset(0)), 0, 1e-4f);
}

}  // namespace
