// A UI frame (raycasts, presses, releases, clicks, tints) must not touch the heap: the event
// system runs every frame of play, and taps come many per second.
//
// Counted by the test program's shared counter: every malloc, or every operator new in sanitizer
// builds, which own malloc.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "support/allocation_counter.h"
#include "ui_world.h"

namespace pm {
namespace {

using testing::UiWorld;

TEST(UiEventSystemAllocation, SteadyFramesOfTapsAllocateNothing) {
    UiWorld ui;
    ui.AddCanvas("Overlay", 3);
    GameObject& hud = ui.Panel("Hud");
    hud.AddComponent<CanvasGroup>();
    int clicks = 0, flips = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject& go = ui.Element("Button", &hud, {0.5f, 0.5f}, {0, -400.0f + 40 * i}, {300, 30});
        auto& button = go.AddComponent<Button>();
        button.SetTargetGraphic(go.GetComponent<Image>());
        button.OnClick().Subscribe(ObjectId{}, [&] { ++clicks; });
        ui.Element("Label", &go, {0.5f, 0.5f}, {}, {100, 20}, false).AddComponent<TextLabel>("Buy");
    }
    GameObject& t = ui.Element("Toggle", &hud, {0.5f, 0.1f}, {}, {200, 100});
    t.AddComponent<Toggle>().OnValueChanged().Subscribe(ObjectId{}, [&](bool) { ++flips; });

    Vec2 onButton{540, 960}, onToggle{540, 192}, onField{20, 20};
    auto frames = [&] {
        ui.Tap(onButton);
        ui.Tap(onToggle);
        ui.Down(onField);
        ui.input.BeginFrame();
        ui.input.OnPointerMove(0, {200, 200});
        ui.Step();
        ui.Up({200, 200});
        ui.Step();
        (void)ui.events->IsPointerOverUI();
    };
    frames();  // warm up
    ASSERT_GT(pm::testing::HeapAllocations(), 0) << "the counter must see the scene being built";
    long long before = pm::testing::HeapAllocations();
    for (int i = 0; i < 30; ++i) frames();
    EXPECT_EQ(pm::testing::HeapAllocations() - before, 0);
    EXPECT_EQ(clicks, 31);
    EXPECT_EQ(flips, 31);
}

}  // namespace
}  // namespace pm
