/*
 * Checks the layout arithmetic that turns anchors, pivots, offsets and scales into canvas and
 * screen rectangles, over several screen shapes. Rectangles are given as left, bottom, width and
 * height, with y growing upwards. Most results are read straight after the setters, so layout must
 * be current without a frame. Only when the screen itself changes does a test step the world,
 * which is when the safe area fitter picks the change up.
 */
#include <gtest/gtest.h>

#include "platform/ui/safe_area.h"
#include "ui_world.h"

namespace pm {
namespace {

using testing::UiWorld;

// Compares field by field with a small tolerance, since scales such as 2/3 have no exact float
// value. `what` names the failing case.
void ExpectRect(UiRect actual, UiRect expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The canvas is 1080 units wide on every screen here, so the scale is the pixel width / 1080 and
// the height follows from it: 720 x 1280 gives 2/3, and 1280 / (2/3) = 1920 units.
TEST(UiCanvas, HeightFollowsTheScreenAspectAtAFixedWidth) {
    struct Case {
        int width, height;
        float canvasHeight, scale;
    } cases[] = {
        {1080, 1920, 1920, 1},  // 9:16
        {720, 1280, 1920, 2.0f / 3},
        {1080, 2520, 2520, 1},  // 9:21: taller, not wider
        {1440, 3360, 2520, 4.0f / 3},
    };
    for (const Case& c : cases) {
        UiWorld ui(c.width, c.height);
        EXPECT_NEAR(ui.canvas->Size(ui.screen).x, 1080, 1e-3f);
        EXPECT_NEAR(ui.canvas->Size(ui.screen).y, c.canvasHeight, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(ui.canvas->ScaleFactor(ui.screen), c.scale, 1e-5f);
        // Maps a point to pixels and back, which shows that the two conversions are inverses at
        // scales other than 1 as well.
        Vec2 back = ui.canvas->ScreenToCanvas(ui.canvas->CanvasToScreen({300, 700}, ui.screen), ui.screen);
        EXPECT_NEAR(back.x, 300, 1e-3f);
        EXPECT_NEAR(back.y, 700, 1e-3f);
        ExpectRect(ui.canvas->GetComponent<RectTransform>()->CanvasRect(), {0, 0, 1080, c.canvasHeight});
    }
}

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot sits at its
// fraction of the anchor span, plus the position, and the corner lies pivot times size before it.
// For the top-right case the pivot is at 1080 - 10 = 1070 across, and 1070 - 200 = 870 is the left
// edge.
TEST(UiLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        // The table rows are brace-initialised in this order, so reordering these fields would
        // silently swap values of the same type.
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect on916, on921;  // 1080 x 1920 and 1080 x 2520 canvases
    } cases[] = {
        {"default centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {},
         {100, 100},
         {490, 910, 100, 100},
         {490, 1210, 100, 100}},
        {"stretch with 20 margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {},
         {-40, -40},
         {20, 20, 1040, 1880},
         {20, 20, 1040, 2480}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {870, 1810, 200, 100},
         {870, 2410, 200, 100}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 150}, {0, 1770, 1080, 150}, {0, 2370, 1080, 150}},
        {"bottom-left, pivot off centre",
         {0, 0},
         {0, 0},
         {0.25f, 0},
         {100, 50},
         {200, 80},
         {50, 50, 200, 80},
         {50, 50, 200, 80}},
        {"stretch half width, offset",
         {0.5f, 0},
         {1, 0.5f},
         {0, 0},
         {10, 20},
         {0, 0},
         {550, 20, 540, 960},
         {550, 20, 540, 1260}},
    };
    // Both canvases are 1080 wide, so only heights and vertical positions may differ between the
    // two expected columns.
    for (int tall = 0; tall < 2; ++tall) {
        UiWorld ui(1080, tall ? 2520 : 1920);
        for (const Case& c : cases) {
            // Elements of earlier cases stay in the canvas as siblings; they do not influence one
            // another's rectangles.
            auto& rt = *ui.Element(c.name, nullptr, {}, {}, {}).GetComponent<RectTransform>();
            rt.SetAnchors(c.anchorMin, c.anchorMax);
            rt.SetPivot(c.pivot);
            rt.SetAnchoredPosition(c.position);
            rt.SetSizeDelta(c.sizeDelta);
            ExpectRect(rt.CanvasRect(), tall ? c.on921 : c.on916, c.name);
        }
    }
}

TEST(UiLayout, NestedElementsAndScaleAboutThePivot) {
    UiWorld ui(720, 1280);  // 2/3 px per unit: checks the screen mapping too
    GameObject& parent = ui.Element("Parent", nullptr, {0, 0}, {100, 200}, {400, 300});
    auto& prt = *parent.GetComponent<RectTransform>();
    // With the pivot at the bottom-left corner, the position {100, 200} is that corner, so the
    // parent covers {100, 200, 400, 300}.
    prt.SetPivot({0, 0});
    GameObject& child = ui.Element("Child", &parent, {0, 0}, {}, {});
    auto& crt = *child.GetComponent<RectTransform>();
    crt.SetAnchors({0.5f, 0}, {1, 1});
    // Half of 400 is 200 wide, starting at 100 + 200 = 300. The zero sizeDelta adds nothing.
    ExpectRect(crt.CanvasRect(), {300, 200, 200, 300}, "right half of the parent");
    // Every value times 2/3: 300 becomes 200, and 200 becomes 133.3.
    ExpectRect(crt.ScreenRect(ui.screen), {200, 400.0f / 3, 400.0f / 3, 200}, "in pixels");
    EXPECT_EQ(crt.RootCanvas(), ui.canvas);

    // A plain object without a RectTransform in between passes its parent's rectangle through.
    GameObject& holder = ui.world.CreateObject("Holder", &parent.GetTransform());
    GameObject& deep = ui.Element("Deep", &holder, {0, 0}, {}, {});
    deep.GetComponent<RectTransform>()->StretchToParent();
    ExpectRect(deep.GetComponent<RectTransform>()->CanvasRect(), {100, 200, 400, 300}, "through holder");

    // The parent shrinks to half about its bottom-left pivot: the child follows it.
    parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(prt.CanvasRect(), {100, 200, 200, 150}, "scaled parent");
    // The child's left edge was 200 from the parent's pivot and is now 100, so it moves from 300
    // to 200, while its width halves to 100.
    ExpectRect(crt.CanvasRect(), {200, 200, 100, 150}, "child of scaled parent");
    // The child keeps its centre pivot: 200 + 100 / 2 across and 200 + 150 / 2 up.
    EXPECT_NEAR(crt.CanvasPivotPosition().x, 250, 1e-3f);
    EXPECT_NEAR(crt.CanvasPivotPosition().y, 275, 1e-3f);

    // A button pressed to 0.9 shrinks about its centre pivot, and its hit area with it.
    GameObject& button = ui.Element("Button", nullptr, {0.5f, 0.5f}, {}, {200, 100});
    button.GetTransform().SetLocalScale({0.9f, 0.9f, 0.9f});
    // The canvas is still 1080 x 1920 units on this smaller screen, so the centre is {540, 960}:
    // 540 - 180 / 2 = 450 and 960 - 90 / 2 = 915.
    ExpectRect(button.GetComponent<RectTransform>()->CanvasRect(), {450, 915, 180, 90}, "pressed button");

    // A mirrored element still reports a positive size.
    button.GetTransform().SetLocalScale({-1, 1, 1});
    ExpectRect(button.GetComponent<RectTransform>()->CanvasRect(), {440, 910, 200, 100}, "mirrored");
}

TEST(UiLayout, SafeAreaFitterKeepsChildrenOffTheNotchAndTheBanner) {
    UiWorld ui(1080, 2340);
    ui.screen.safeArea = {0, 60, 1080, 2180};  // notch on top (100 px), home bar below (60 px)
    GameObject& safe = ui.Panel("Safe", nullptr, false);
    auto& fitter = safe.AddComponent<SafeAreaFitter>();
    GameObject& top = ui.Element("TopBar", &safe, {0.5f, 1}, {}, {1080, 100});
    // With its pivot on the top edge the bar hangs down from the safe area's top: 60 + 2180 - 100
    // = 2140.
    top.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    GameObject& bottom = ui.Element("BottomBar", &safe, {0.5f, 0}, {}, {1080, 100});
    bottom.GetComponent<RectTransform>()->SetPivot({0.5f, 0});

    ExpectRect(safe.GetComponent<RectTransform>()->CanvasRect(), {0, 60, 1080, 2180});
    ExpectRect(top.GetComponent<RectTransform>()->CanvasRect(), {0, 2140, 1080, 100}, "below the notch");

    // The banner's strip counts from the screen's edge: lower than the home bar, it changes nothing.
    fitter.SetBottomStrip(40);
    ExpectRect(bottom.GetComponent<RectTransform>()->CanvasRect(), {0, 60, 1080, 100}, "over the home bar");
    // The larger of the two insets wins: 150 exceeds the home bar's 60, whereas 40 did not.
    fitter.SetBottomStrip(150);
    ExpectRect(bottom.GetComponent<RectTransform>()->CanvasRect(), {0, 150, 1080, 100}, "above the banner");

    // The screen turns into a notch-free one: the next frame refits.
    ui.screen = ScreenInfo{};
    ui.Step();
    // The strip set earlier survives the screen change: 1920 - 150 = 1770.
    ExpectRect(safe.GetComponent<RectTransform>()->CanvasRect(), {0, 150, 1080, 1770}, "refit");
    // A window half as wide: the banner keeps its 150 pixels, which are now 300 canvas units.
    ui.screen.width = 540;
    ui.screen.height = 960;
    ui.Step();
    // At 540 pixels wide the scale is 0.5, and 150 / 0.5 = 300.
    ExpectRect(bottom.GetComponent<RectTransform>()->CanvasRect(), {0, 300, 1080, 100}, "resized");
}

}  // namespace
}  // namespace pm
