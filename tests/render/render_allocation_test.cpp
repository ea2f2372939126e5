// Turning a busy scene and its interface into draw lists allocates nothing once warm: the
// collectors keep their buffers from frame to frame.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_app.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"
#include "support/allocation_counter.h"

using namespace pm;

namespace {

// Builds a scene of a thousand moving cubes with trails, a particle effect and a small interface,
// then compares the heap allocation count before and after sixty frames. Every frame moves the
// cubes, changes the label, steps the world and rebuilds the lists, in that order, so the count
// covers all four steps. Warm-up frames must run first, because buffers may still grow in them.
TEST(RenderAllocation, SteadyFramesBuildDrawListsWithoutAllocating) {
    World world;
    ScreenInfo screen;
    world.GetServices().screen = &screen;
    GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPositionAndRotation({0, 46, -43}, Quat::Euler(55, 0, 0));
    cameraObject.AddComponent<Camera>();
    std::vector<Transform*> cubes;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.CreateObject("Cube");
        o.AddComponent<MeshRenderer>(meshes::kCube);
        o.AddComponent<Trail>();
        cubes.push_back(&o.GetTransform());
    }
    world.CreateObject("Sparks").AddComponent<ParticleEffect>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& panel = world.CreateObject("Panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>();
    auto& image = panel.AddComponent<Image>();
    image.SetSprite("Rounded");
    image.SetFillAmount(0.6f);  // radial
    auto& label = panel.AddComponent<TextLabel>();

    FrameBuilder builder;
    builder.LoadFont(DefaultAssetsDirectory());
    char text[64];
    auto frame = [&](int i) {
        for (size_t c = 0; c < cubes.size(); ++c) {
            // Cubes sit 0.01 radians apart and turn 0.02 a frame, which at radius 20 is about 0.4
            // units, so the trails keep getting new points.
            float a = static_cast<float>(c) * 0.01f + static_cast<float>(i) * 0.02f;
            cubes[c]->SetPosition({std::cos(a) * 20, 0, std::sin(a) * 20});
        }
        // Formatting into the stack buffer costs no heap. The number runs from 1000 to 1179, so
        // the text changes every frame but keeps its length.
        std::snprintf(text, sizeof text, "<b>$%d</b> <size=60%%>per sec</size>", 1000 + i);
        label.SetText(text);
        world.Step(1.0f / 60.0f);
        builder.Build(world, screen);
    };
    for (int i = 0; i < 120; ++i) frame(i);  // trails fill up, particles reach their count
    // The counter is a running total, so only the difference across the next sixty frames matters.
    const long long before = pm::testing::HeapAllocations();
    for (int i = 120; i < 180; ++i) frame(i);
    EXPECT_EQ(pm::testing::HeapAllocations() - before, 0);
    // These last checks show that the lists were really filled; an empty scene would also allocate
    // nothing.
    EXPECT_EQ(builder.List().MeshInstanceCount(), 1000);
    EXPECT_FALSE(builder.List().ui.empty());
    EXPECT_FALSE(builder.List().cameras[0].effects.empty()) << "trails and sparks were drawn";
}

}  // namespace
