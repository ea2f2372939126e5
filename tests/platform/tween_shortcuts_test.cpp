// Shortcut tweens on scene objects: they reach their ends, touch only what they name, and
// stop silently with their object.
#include <gtest/gtest.h>

#include "platform/animation/tween_shortcuts.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole frame, so a quotient just under 30 does not lose a step: 0.5 s gives
// 30 steps and 1.05 s gives 63.
void StepFor(World& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.Step(kFrame);
}

}  // namespace

TEST(TweenShortcuts, ReachTheirEndsAndTouchOnlyTheirAxis) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    // With the parent off the origin, local and world x differ: a local x of -1 is a world x of 9.
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& o = world.CreateObject("o", &parent.GetTransform());
    Transform& t = o.GetTransform();
    t.SetLocalPosition({1, 2, 3});

    // This and the next tween run together on one position, so either would undo the other if it
    // wrote more than its own axis.
    MoveYTo(t, 7, 0.5f);
    LocalMoveXTo(t, -1, 0.5f);
    ScaleTo(t, 2.0f, 0.5f);
    RotateTo(t, Vec3{0, 90, 0}, 0.5f);
    auto& camera = o.AddComponent<Camera>();
    FieldOfViewTo(camera, 73, 1.0f);
    auto& renderer = o.AddComponent<MeshRenderer>();
    ColorTo(renderer, Color{1, 0, 0, 1}, 0.5f, "_BaseColor");
    auto& rect = o.AddComponent<RectTransform>();
    AnchorPosTo(rect, {100, -50}, 0.5f);
    auto& image = o.AddComponent<Image>();
    FillTo(image, 0.25f, 0.5f);

    // The longest tween needs 60 frames; the three extra absorb rounding in the summed time.
    StepFor(world, 1.05f);
    EXPECT_NEAR(t.Position().y, 7, 1e-4);
    EXPECT_NEAR(t.LocalPosition().x, -1, 1e-4);
    EXPECT_NEAR(t.LocalPosition().z, 3, 1e-4) << "other axes stay";
    EXPECT_NEAR(t.LocalScale().x, 2, 1e-4);
    // A quarter turn about y carries forward from +z to +x.
    EXPECT_NEAR((t.Rotation() * Vec3::Forward()).x, 1, 1e-3);
    EXPECT_NEAR(camera.FieldOfView(), 73, 1e-3);
    EXPECT_EQ(renderer.EffectiveColor(), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(rect.AnchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(image.FillAmount(), 0.25f, 1e-4);
}

TEST(TweenShortcuts, StopSilentlyWithTheirObject) {
    World world;
    GameObject& o = world.CreateObject("o");
    MoveTo(o.GetTransform(), {5, 5, 5}, 1.0f).OnComplete([] { ADD_FAILURE() << "completed a dead tween"; });
    auto& group = o.AddComponent<CanvasGroup>();
    FadeTo(group, 0, 1.0f);
    // Stops both tweens part way, so they still have values to write when the object goes.
    StepFor(world, 0.3f);
    world.Destroy(o);
    StepFor(world, 1.0f);  // under the sanitizers this would catch a write into the freed object
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST(TweenShortcuts, RealTimeTweensRunWhilePausedAndKillTweensStopsThem) {
    World world;
    GameObject& o = world.CreateObject("panel");
    auto& group = o.AddComponent<CanvasGroup>();
    world.GetTime().timeScale = 0;
    FadeTo(group, 0, 0.25f).SetUpdate(true);
    MoveXTo(o.GetTransform(), 3, 0.25f);  // game time: stands still
    StepFor(world, 0.5f);
    EXPECT_NEAR(group.Alpha(), 0, 1e-4);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0);
    // The fade ended after 0.25 s, so the stalled move is the one counted.
    EXPECT_EQ(KillTweens(o.GetTransform()), 1);
    // Game time must run again, or a move that survived the kill would stand still and go
    // unnoticed.
    world.GetTime().timeScale = 1;
    StepFor(world, 0.5f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0);
}
