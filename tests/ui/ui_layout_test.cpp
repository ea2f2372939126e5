/*
 * Checks the layout loader on small JSON texts that it must refuse or accept, then on the authored
 * layout built into real objects. The second check makes a fresh world for each screen height,
 * hangs every element under its nearest existing ancestor and measures the resulting rectangles.
 * Loading comes first, because the element list drives the building and its touch flags decide
 * what is measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "progress/progress_scene.h"
#include "scene/ui_layout.h"

using namespace pm;

TEST(UiLayoutFile, BrokenFilesNameTheFileAndTheElement) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "ui/layout.json: not valid JSON"},
        {R"({"elements": [{"name": "A"}, {"name": "A"}]})", "ui/layout.json: element 'A' is defined twice"},
        {R"({"elements": [{"size": [1, 1]}]})", "ui/layout.json: element 0 has no name"},
        {R"({"elements": [{"name": "B", "anchorMin": [0.8, 0], "anchorMax": [0.2, 1]}]})",
         "ui/layout.json: element 'B': anchorMin must not exceed anchorMax"},
        {R"({"elements": [{"name": "Hud.ButtonSettings", "touch": true, "size": [100, 140]}]})",
         "ui/layout.json: element 'Hud.ButtonSettings': touch target 100 x 140 is smaller than 120"},
        {R"({"elements": [{"name": "C", "image": {"color": "red"}}]})",
         "ui/layout.json: element 'C': 'color' \"red\" is not #RRGGBB"},
        {R"({"elements": [{"name": "D", "text": {"alignment": "Middle"}}]})",
         "ui/layout.json: element 'D': unknown alignment \"Middle\""},
    };
    for (const Case& c : cases) {
        UiLayout layout;
        std::string error;
        EXPECT_FALSE(layout.LoadFromText(c.text, "ui/layout.json", &error)) << c.text;
        // A match at position 0 makes this a prefix test, so the loader may add detail after the
        // expected text, but the file name has to lead.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    // A stretched touch target is sized by its parent, so only fixed axes are held to the rule.
    UiLayout layout;
    std::string error;
    // The x anchors run from 0 to 1, so the width of 0 is accepted; y is a fixed axis and its 150
    // clears the minimum of 120.
    EXPECT_TRUE(layout.LoadFromText(
        R"({"elements": [{"name": "Bar", "touch": true, "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 150]}]})",
        "ui/layout.json", &error))
        << error;
}

// The authored layout: every control a thumb can hit stays on screen and at least 120 units
// from a 9:16 to a 9:21 phone, and the canvas grows taller instead of squashing them.
TEST(UiLayoutFile, TheAuthoredLayoutHoldsFromNineBySixteenToNineByTwentyOne) {
    UiLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Load(pm::testing::AssetsDirectory() / "ui" / "layout.json", &error)) << error;
    for (int height : {1920, 2340, 2520}) {
        World world;
        ScreenInfo screen;
        screen.width = 1080;
        screen.height = height;
        world.GetServices().screen = &screen;
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        // Canvas height equals screen height at width 1080, so the bounds below can use 1080 and
        // height directly.
        EXPECT_FLOAT_EQ(canvas.Size(screen).y, static_cast<float>(height));
        // Build the whole tree flat under the canvas's parents by name.
        for (const UiElementLayout& e : layout.Elements()) {
            // "Hud.ButtonSettings" gives the parent "Hud"; a name without a dot gives an empty
            // parent, which stands for the canvas.
            std::string parent = e.name.substr(0, e.name.rfind('.') == std::string::npos ? 0 : e.name.rfind('.'));
            GameObject* at = parent.empty() ? &canvasObject : world.Find(parent);
            while (!at && !parent.empty()) {  // the nearest existing ancestor
                // Drops one trailing part per turn, "A.B" to "A" to empty. The empty name selects
                // the canvas, so the loop ends and the pointer is not null when dereferenced
                // below.
                parent = parent.substr(0, parent.rfind('.') == std::string::npos ? 0 : parent.rfind('.'));
                at = parent.empty() ? &canvasObject : world.Find(parent);
            }
            GameObject& o = CreateUiElement(world, at->GetTransform(), layout, e.name);
            // Elements without the flag are built but not measured, because later ones may need
            // them as parents.
            if (!e.touchTarget) continue;
            UiRect r = o.GetComponent<RectTransform>()->CanvasRect();
            // Covers stretched axes too, whose size is known only once a parent exists.
            EXPECT_GE(r.width, kMinTouchSize) << e.name << " at 1080x" << height;
            EXPECT_GE(r.height, kMinTouchSize) << e.name << " at 1080x" << height;
            EXPECT_GE(r.x, 0) << e.name;
            EXPECT_GE(r.y, 0) << e.name;
            EXPECT_LE(r.x + r.width, 1080.0f) << e.name;
            EXPECT_LE(r.y + r.height, static_cast<float>(height)) << e.name;
        }
    }
}
