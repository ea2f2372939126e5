// A UI frame (raycasts, presses, releases, clicks, tints) must not touch the heap: the event
// system runs every frame of play, and taps come many per second.
//
// The test program already replaces operator new (allocation_test.cpp), so this file counts one
// level lower: it puts its own malloc in front of the C library's, which sees every operator new
// and every direct malloc alike. Sanitizer builds bring their own malloc; there it is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "ui_world.h"

#if defined(__SANITIZE_ADDRESS__)
#define PM_UI_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_UI_COUNTS_MALLOC 0
#endif
#endif
#ifndef PM_UI_COUNTS_MALLOC
#define PM_UI_COUNTS_MALLOC 1
#endif

namespace {
std::atomic<long long> gMallocs{0};
}

#if PM_UI_COUNTS_MALLOC
extern "C" void* __libc_malloc(std::size_t size);  // NOLINT: glibc's own entry point
extern "C" void* malloc(std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

namespace pm {
namespace {

using testing::UiWorld;

TEST(UiEventSystemAllocation, SteadyFramesOfTapsAllocateNothing) {
#if !PM_UI_COUNTS_MALLOC
    GTEST_SKIP() << "sanitizer builds own malloc";
#endif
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
    ASSERT_GT(gMallocs.load(), 0) << "the counter must see the scene being built";
    long long before = gMallocs.load();
    for (int i = 0; i < 30; ++i) frames();
    EXPECT_EQ(gMallocs.load() - before, 0);
    EXPECT_EQ(clicks, 31);
    EXPECT_EQ(flips, 31);
}

}  // namespace
}  // namespace pm
