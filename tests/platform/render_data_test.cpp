// Render, UI and input data: what hosts write and renderers read.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/services/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

// Sixty equal steps make up a second, so the durations in these tests turn into whole frame
// counts, such as 0.5 s into 30.
constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest frame count, because the float quotient may land just under a whole number
// and truncating would lose a step. 0.6 s gives 36 steps and 0.25 s gives 15.
void StepFor(World& world, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
}

// Compares each component by itself, so eps bounds the error per axis and a failure shows which
// axis is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

}  // namespace

// --- MeshRenderer ---------------------------------------------------------------------------

TEST(RenderMaterialOverrides, EffectiveColorPrefersBaseColorThenColorThenBase) {
    // The four rows cover each combination of the two override names being present or absent. The
    // last row sets both and expects blue, which shows that _BaseColor wins over _Color.
    struct Case {
        bool color, baseColor;
        Color expected;
    };
    for (Case c :
         {Case{false, false, kRed}, Case{true, false, kGreen}, Case{false, true, kBlue}, Case{true, true, kBlue}}) {
        MeshRenderer renderer;
        renderer.SetBaseColor(kRed);
        MaterialOverrides overrides;
        if (c.color) overrides.SetColor("_Color", kGreen);
        if (c.baseColor) overrides.SetColor("_BaseColor", kBlue);
        renderer.SetOverrides(overrides);
        EXPECT_EQ(renderer.EffectiveColor(), c.expected) << c.color << c.baseColor;
    }
}

TEST(RenderMaterialOverrides, BlockHoldsFourAndReplacesByName) {
    MaterialOverrides o;
    for (const char* name : {"_A", "_B", "_C", "_D"}) EXPECT_TRUE(o.SetColor(name, kRed));
    // A refused fifth name returns false and leaves no entry behind, which the HasColor check
    // confirms.
    EXPECT_FALSE(o.SetColor("_E", kRed)) << "full";
    EXPECT_FALSE(o.HasColor("_E"));
    EXPECT_TRUE(o.SetColor("_B", kBlue)) << "an existing name is replaced even when full";
    EXPECT_EQ(o.GetColor("_B"), kBlue);
    // Replacing _B reuses its slot, so the count stays at four.
    EXPECT_EQ(o.Count(), 4);
    // An unknown name gives an empty optional, so callers can tell "not overridden" from an actual
    // colour.
    EXPECT_EQ(o.GetColor("_NeverSeen"), std::nullopt);
}

TEST(RenderMaterialOverrides, CopyOfObjectKeepsItsOwnOverrides) {
    World world;
    GameObject& cube = world.CreateTemplate("Cube");
    auto& original = cube.AddComponent<MeshRenderer>(meshes::kCube, "Pixel");
    MaterialOverrides red;
    red.SetColor("_BaseColor", kRed);
    original.SetOverrides(red);

    // Instantiate has to carry over both the material and the overrides. The copy must then hold
    // its own block: turning it green leaves the template's renderer red.
    auto& copy = *world.Instantiate(cube).GetComponent<MeshRenderer>();
    EXPECT_EQ(copy.Material(), "Pixel");
    EXPECT_EQ(copy.EffectiveColor(), kRed);
    MaterialOverrides green;
    green.SetColor("_BaseColor", kGreen);
    copy.SetOverrides(green);
    EXPECT_EQ(copy.EffectiveColor(), kGreen);
    EXPECT_EQ(original.EffectiveColor(), kRed);
}

// --- ParticleEffect -------------------------------------------------------------------------

class RenderParticleEffect : public ::testing::Test {
protected:
    // The second emission value is a burst count, zero here, so particles come from the rate alone
    // unless a test calls SetEmission again. The returned reference points into the fixture's
    // world, which lives for the whole test.
    ParticleEffect& Make(ParticleMain main, float rate = 20) {
        auto& effect = world.CreateObject("fx").AddComponent<ParticleEffect>(main);
        effect.SetEmission({rate, 0});
        return effect;
    }
    World world;
};

// Follows one timeline. At 0.5 s it is emitting; at 1.1 s emission has ended at 1.0 s, but
// particles born after 0.6 s are still within their 0.5 s lifetime; at 1.6 s even those born at
// 1.0 s are gone. IsPlaying covers emission plus the remaining particles, IsEmitting just the
// first part.
TEST_F(RenderParticleEffect, OneShotEmitsForItsDurationThenEndsWhenParticlesDie) {
    ParticleMain main;
    main.duration = 1;
    main.looping = false;
    main.startLifetime = 0.5f;
    ParticleEffect& fx = Make(main);
    EXPECT_TRUE(fx.IsPlaying()) << "plays on awake";
    StepFor(world, 0.5f);
    EXPECT_TRUE(fx.IsEmitting());
    EXPECT_GT(fx.AliveCount(), 0);
    StepFor(world, 0.6f);
    EXPECT_FALSE(fx.IsEmitting()) << "duration is over";
    EXPECT_TRUE(fx.IsPlaying()) << "its last particles are still out";
    EXPECT_GT(fx.AliveCount(), 0);
    StepFor(world, 0.5f);
    EXPECT_EQ(fx.AliveCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(RenderParticleEffect, StopEndsEmittingAndLetsParticlesDieOut) {
    ParticleMain main;
    main.startLifetime = 1;
    ParticleEffect& fx = Make(main);
    StepFor(world, 0.5f);
    int alive = fx.AliveCount();
    ASSERT_GT(alive, 0);
    fx.Stop();
    // After an explicit Stop, IsPlaying turns false at once even with particles still out, unlike
    // a one-shot that reaches the end of its duration.
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(fx.IsEmitting());
    // The oldest particle is now at most 0.75 s old against a lifetime of 1 s, so the count must
    // not change. One more second takes even the youngest past 1.2 s.
    StepFor(world, 0.25f);
    EXPECT_EQ(fx.AliveCount(), alive) << "no new ones, none old enough to die yet";
    StepFor(world, 1.0f);
    EXPECT_EQ(fx.AliveCount(), 0);

    // Play after Stop has to restart emission from the beginning; progress left over from the
    // first run could shift the count reached after the same 0.5 s.
    fx.Play();
    EXPECT_TRUE(fx.IsEmitting());
    StepFor(world, 0.5f);
    EXPECT_EQ(fx.AliveCount(), alive) << "a replay emits like the first play";
}

TEST_F(RenderParticleEffect, SimulationSpeedScalesProgress) {
    ParticleMain half;
    half.simulationSpeed = 0.5f;
    // With play on awake off, playback waits for the explicit Play below, after the burst has been
    // set.
    half.playOnAwake = false;
    ParticleMain full = half;
    full.simulationSpeed = 1;
    ParticleEffect& slow = Make(half, 0);
    ParticleEffect& normal = Make(full, 0);
    for (ParticleEffect* fx : {&slow, &normal}) {
        fx->SetEmission({0, 1});  // one particle at the start, none after
        fx->Play();
    }
    StepFor(world, 1.0f);
    EXPECT_NEAR(slow.PlaybackTime(), 0.5f, 1e-3);
    EXPECT_NEAR(normal.PlaybackTime(), 1.0f, 1e-3);
    ASSERT_EQ(slow.AliveCount(), 1);
    // One second of world time at speed 0.5 ages the particle by 0.5 s.
    EXPECT_NEAR(slow.GetParticle(0).age, 0.5f, 1e-3);
    // Half the simulated time means half the distance. Doubling works as a check because both
    // particles leave the origin in the same direction at the same steady speed.
    ExpectNear(slow.GetParticle(0).position * 2, normal.GetParticle(0).position, 1e-3f);
}

TEST_F(RenderParticleEffect, SameSeedSameParticles) {
    ParticleEffect& a = Make(ParticleMain{});
    ParticleEffect& b = Make(ParticleMain{});
    // Both effects go through the same calls in the same order: seed, clear, emit. A difference in
    // the results then has to come from the random sequence or the simulation.
    a.SetRandomSeed(7);
    b.SetRandomSeed(7);
    a.Clear();
    b.Clear();
    a.Emit(3);
    b.Emit(3);
    StepFor(world, 0.1f);
    // Equal counts are required before the loop, since it uses the first effect's count to index
    // into both.
    ASSERT_EQ(a.AliveCount(), b.AliveCount());
    for (int i = 0; i < a.AliveCount(); ++i) ExpectNear(a.GetParticle(i).position, b.GetParticle(i).position);
    // Guards against a hollow pass: if every particle took the same path, the comparison above
    // would hold whatever the seed did.
    EXPECT_NE(a.GetParticle(0).position, a.GetParticle(1).position) << "directions vary";
}

// --- Trail ----------------------------------------------------------------------------------

TEST(RenderTrail, DropsPointsOlderThanLifetimeAndWrapsItsRing) {
    World world;
    GameObject& o = world.CreateObject("comet");
    Trail& trail = o.AddComponent<Trail>();
    trail.SetLifetime(0.1f);
    // The x position is the frame number, so a stored point tells which frame recorded it. Running
    // three times the capacity makes the ring wrap while few points are alive.
    for (int frame = 0; frame < 3 * Trail::kMaxPoints; ++frame) {
        o.GetTransform().SetPosition({static_cast<float>(frame), 0, 0});
        world.Step(kFrame);
    }
    // Points of the last 0.1 s stay: six frames at 60 fps (the one aged exactly 0.1 s goes).
    ASSERT_EQ(trail.PointCount(), 6);
    // Index 0 is the oldest live point and the last index the newest, wherever they sit in the
    // ring. The six survivors have ages of 0 to 5 frames, hence the last frame number and the one
    // five before it.
    EXPECT_EQ(trail.Point(trail.PointCount() - 1).position.x, 3 * Trail::kMaxPoints - 1);
    EXPECT_EQ(trail.Point(0).position.x, 3 * Trail::kMaxPoints - 6);

    // Switching emission off stops new points but the existing ones keep ageing, so 0.2 s is
    // enough to empty a trail with a 0.1 s lifetime.
    trail.SetEmitting(false);
    StepFor(world, 0.2f);
    EXPECT_EQ(trail.PointCount(), 0);
}

TEST(RenderTrail, EveryLivePointAgesOnceAFrameWhereverItSitsInTheRing) {
    // A full ring whose oldest point is not at a multiple of four, and a short streak across the
    // ring's end: each point's age is exactly the frames since it was recorded, added one by one.
    struct Case {
        int frames;
        float lifetime;
    };
    // With a lifetime of 10 s nothing expires in 67 or 70 frames, so points go only by being
    // overwritten. With 0.07 s, ages up to 4 frames (about 0.067 s) survive, leaving five points
    // from frames 61 to 65.
    for (const Case c : {Case{67, 10}, Case{70, 10}, Case{66, 0.07f}}) {
        World world;
        GameObject& o = world.CreateObject("comet");
        Trail& trail = o.AddComponent<Trail>();
        trail.SetLifetime(c.lifetime);
        for (int frame = 0; frame < c.frames; ++frame) {
            o.GetTransform().SetPosition({static_cast<float>(frame), 0, 0});
            world.Step(kFrame);
        }
        ASSERT_GE(trail.PointCount(), 2) << c.frames;
        for (int k = 0; k < trail.PointCount(); ++k) {
            const TrailPoint point = trail.Point(k);
            // The newest point has x equal to frames - 1 and so an age of zero frames. In a
            // 67-frame run, a point at x = 60 was recorded 6 frames ago.
            const int framesAgo = c.frames - 1 - static_cast<int>(point.position.x);
            float age = 0;
            // Repeats the same float additions the trail makes, which allows an exact comparison.
            // Multiplying framesAgo by kFrame could round differently.
            for (int f = 0; f < framesAgo; ++f) age += kFrame;
            EXPECT_EQ(point.age, age) << c.frames << " frames, point " << k;
        }
    }
}

// --- Camera ---------------------------------------------------------------------------------

TEST(RenderCamera, CullingMaskBitsWrapModulo32) {
    Camera camera;
    EXPECT_TRUE(camera.IsLayerVisible(5)) << "everything visible by default";
    struct Case {
        int layer, sameBitAs;
    };
    // Each pair names the same bit: 35 wraps to 3, -1 to 31 and 64 to 0. The first of each pair
    // lies in 0 to 31, so the plain remainder below is enough for the expected mask.
    for (Case c : {Case{3, 35}, Case{31, -1}, Case{0, 64}}) {
        camera.SetLayerVisible(c.layer, false);
        EXPECT_FALSE(camera.IsLayerVisible(c.sameBitAs)) << c.layer;
        // Checks the whole mask, so clearing one layer must leave the other 31 bits set. The
        // unsigned 1u lets the shift reach bit 31.
        EXPECT_EQ(camera.CullingMask(), ~(1u << (c.layer % 32)));
        // Sets the bit again through its alias, which also returns the mask to full for the next
        // case's exact comparison.
        camera.SetLayerVisible(c.sameBitAs, true);
        EXPECT_TRUE(camera.IsLayerVisible(c.layer)) << c.layer;
    }
}

TEST(RenderCamera, ProjectionAndRaysAgree) {
    World world;
    GameObject& rig = world.CreateObject("Main Camera");
    rig.GetTransform().SetPosition({0, 10, -5});
    // A tilted and turned camera away from the origin makes the test depend on both rotation and
    // position.
    rig.GetTransform().SetRotation(Quat::Euler(60, 20, 0));
    Camera& camera = rig.AddComponent<Camera>();
    ScreenInfo portrait;  // 1080 x 1920

    Vec3 ahead = rig.GetTransform().Position() + rig.GetTransform().Forward() * 7;
    // A point straight ahead lands in the middle of the viewport, and z is its distance along the
    // forward axis, here 7.
    ExpectNear(camera.WorldToViewport(ahead, portrait), {0.5f, 0.5f, 7});

    // The top-right corner at distance 10: half height is tan(30 deg) * 10, half width that
    // times the aspect (width / height).
    GameObject& plain = world.CreateObject("plain");
    // This camera stays at the origin, unrotated, so world coordinates are also camera
    // coordinates. At distance 10 the half height is about 5.77 and, with an aspect of 0.5625, the
    // half width about 3.25.
    Camera& level = plain.AddComponent<Camera>();
    float halfHeight = std::tan(30 * kDegToRad) * 10;
    ExpectNear(level.WorldToViewport({halfHeight * portrait.Aspect(), halfHeight, 10}, portrait), {1, 1, 10});

    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        Vec3 point{2, 0.5f, 3};
        Vec3 v = camera.WorldToViewport(point, portrait);
        EXPECT_GT(v.z, 0);
        // Only x and y go into the ray; the depth is dropped, so the point has to be found again
        // along the ray.
        Ray ray = camera.ScreenPointToRay(portrait.ViewportToPixels({v.x, v.y}), portrait);
        // The ray through the point's projection passes through the point.
        float along = Dot(point - ray.origin, ray.direction);
        // The dot product gives the spot on the ray nearest to the point, provided the direction
        // has unit length. The two coincide only if the ray really passes through the point.
        ExpectNear(ray.GetPoint(along), point, 1e-3f);
        // Measures the origin's depth along the forward axis rather than its straight distance,
        // since off-centre rays start on the same plane but farther from the camera.
        EXPECT_NEAR(Dot(ray.origin - rig.GetTransform().Position(), rig.GetTransform().Forward()), camera.NearClip(),
                    1e-4)
            << "rays start on the near plane";
    }
}

TEST(RenderCamera, MainCameraIsTheEnabledTaggedOne) {
    World world;
    // An untagged camera created first, so picking simply the first camera in the world would
    // fail.
    world.CreateObject("ui").AddComponent<Camera>();
    GameObject& main = world.CreateObject("main");
    main.SetTag("MainCamera");
    Camera& camera = main.AddComponent<Camera>();
    EXPECT_EQ(MainCamera(world), &camera);
    {
        World other;
        EXPECT_EQ(MainCamera(other), nullptr) << "cameras belong to their own world";
    }
    // Deactivating the object takes its camera out of the lookup, and the untagged one must not
    // step in for it.
    main.SetActive(false);
    EXPECT_EQ(MainCamera(world), nullptr);
    main.SetActive(true);
    EXPECT_EQ(MainCamera(world), &camera);
    // A copy of a live camera is a camera of its own once its original is gone.
    GameObject& copy = world.Instantiate(main);
    world.DestroyImmediate(main);
    EXPECT_EQ(MainCamera(world), copy.GetComponent<Camera>());
    world.DestroyImmediate(copy);
    EXPECT_EQ(MainCamera(world), nullptr);
}

// --- CanvasGroup ----------------------------------------------------------------------------

TEST(UiCanvasGroup, AlphaMultipliesDownTheTreeUntilAGroupIgnoresParents) {
    World world;
    GameObject& canvas = world.CreateObject("canvas");
    GameObject& panel = world.CreateObject("panel", &canvas.GetTransform());
    GameObject& button = world.CreateObject("button", &panel.GetTransform());
    GameObject& icon = world.CreateObject("icon", &button.GetTransform());  // no group of its own
    auto& outer = canvas.AddComponent<CanvasGroup>();
    auto& middle = panel.AddComponent<CanvasGroup>();
    auto& inner = button.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    middle.SetAlpha(0.5f);
    inner.SetAlpha(0.8f);
    // 0.5 * 0.5 * 0.8 = 0.2. The icon has no group, so AlphaAt gives it the product of the groups
    // above it.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(icon), 0.2f);

    middle.SetEnabled(false);
    // Skipping the middle group leaves 0.5 * 0.8 = 0.4, so the walk goes on past a disabled group
    // up to the outer one.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.4f) << "a disabled group does not apply";
    middle.SetEnabled(true);
    middle.SetIgnoreParentGroups(true);
    // The same 0.4 by another route: the middle group counts again, but the outer one is now cut
    // off.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(outer.EffectiveAlpha(), 0.5f);

    // Interactability follows the same walk as alpha: one group that is off blocks everything
    // below it, unless a group in between ignores its parents.
    outer.SetInteractable(false);
    EXPECT_TRUE(CanvasGroup::InteractableAt(icon)) << "cut off by the ignoring group";
    middle.SetIgnoreParentGroups(false);
    EXPECT_FALSE(CanvasGroup::InteractableAt(icon));
}

// --- PointerInput ---------------------------------------------------------------------------

TEST(InputPointer, DownAndUpAreEdgesHeldIsTheSpanBetween) {
    PointerInput input;
    struct Frame {
        const char* event;  // "down", "move", "up" or "" (nothing)
        bool down, held, up;
        TouchPhase phase;
        int touches;
    };
    // On the release frame the pointer is no longer held, yet its touch is still listed once as
    // Ended; the next BeginFrame removes it. The phase in the last row is not checked, as no touch
    // is left to read.
    const Frame frames[] = {
        {"down", true, true, false, TouchPhase::Began, 1},  {"", false, true, false, TouchPhase::Stationary, 1},
        {"move", false, true, false, TouchPhase::Moved, 1}, {"up", false, false, true, TouchPhase::Ended, 1},
        {"", false, false, false, TouchPhase::Ended, 0},
    };
    float x = 10;
    for (const Frame& f : frames) {
        // Must come before the frame's events: it clears the previous frame's edges, and called
        // afterwards it would wipe the new ones.
        input.BeginFrame();
        // A string_view makes the comparisons below compare text; comparing the raw pointers would
        // compare addresses.
        std::string_view e = f.event;
        // x moves on even in frames without an event, so the position is compared only when an
        // event has delivered it.
        x += 5;
        if (e == "down") input.OnPointerDown(0, {x, 20});
        if (e == "move") input.OnPointerMove(0, {x, 20});
        if (e == "up") input.OnPointerUp(0, {x, 20});
        SCOPED_TRACE(e);
        EXPECT_EQ(input.GetPrimaryDown(), f.down);
        EXPECT_EQ(input.IsPrimaryHeld(), f.held);
        EXPECT_EQ(input.GetPrimaryUp(), f.up);
        // Stops the test on a wrong count, before GetTouch(0) could read a touch that is not
        // there.
        ASSERT_EQ(input.TouchCount(), f.touches);
        if (f.touches) { EXPECT_EQ(input.GetTouch(0).phase, f.phase); }
        if (!e.empty()) { EXPECT_EQ(input.PrimaryPosition(), Vec2(x, 20)); }
    }
}

TEST(InputPointer, SecondFingerNeverTakesOverThePrimary) {
    PointerInput input;
    input.BeginFrame();
    // The primary is the first pointer to go down, not a fixed id, so here it is pointer 1.
    input.OnPointerDown(1, {100, 100});
    input.BeginFrame();
    input.OnPointerDown(2, {500, 500});
    EXPECT_FALSE(input.GetPrimaryDown()) << "the second finger is not a new primary press";
    EXPECT_EQ(input.TouchCount(), 2);
    input.OnPointerMove(2, {510, 500});
    EXPECT_EQ(input.PrimaryPosition(), Vec2(100, 100));
    input.BeginFrame();
    input.OnPointerUp(2, {510, 500});
    // Lifting the other finger raises no primary edge; only the release of pointer 1 below does.
    EXPECT_FALSE(input.GetPrimaryUp());
    EXPECT_TRUE(input.IsPrimaryHeld());
    input.OnPointerUp(1, {120, 100});
    EXPECT_TRUE(input.GetPrimaryUp());

    // A press and release between two frames still shows both edges.
    input.BeginFrame();
    // With no finger left down, the next press becomes primary, whatever its id.
    input.OnPointerDown(0, {1, 1});
    input.OnPointerUp(0, {1, 1});
    EXPECT_TRUE(input.GetPrimaryDown());
    EXPECT_TRUE(input.GetPrimaryUp());
    EXPECT_FALSE(input.IsPrimaryHeld());
}

TEST(InputScreenInfo, ViewportMappingAndSafeAreaFallback) {
    ScreenInfo screen;
    screen.width = 1000;
    screen.height = 2000;
    EXPECT_EQ(screen.PixelsToViewport({250, 1500}), Vec2(0.25f, 0.75f));
    // A safe area that was not set falls back to the whole screen; once set, it is returned
    // unchanged.
    EXPECT_EQ(screen.SafeAreaOrFull(), (ScreenRect{0, 0, 1000, 2000}));
    screen.safeArea = {0, 100, 1000, 1800};
    EXPECT_EQ(screen.SafeAreaOrFull(), screen.safeArea);
}
