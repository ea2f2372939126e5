// An element's own transform scale reaches everything drawn under it: a button popped away to
// scale 0 draws nothing, not even its label (a hidden merge button once left its "MERGE"
// peeking between the upgrade buttons), and a label on a half-scaled button is half as tall.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_app.h"
#include "platform/render/frame_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

float TextHeight(const DrawList& list) {
    if (list.ui.empty()) return 0;
    float low = list.ui.front().y, high = low;
    for (const SpriteVertex& v : list.ui) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    return high - low;
}

TEST(UiScale, AnElementsScaleShrinksItsLabelsAndZeroHidesThem) {
    FrameBuilder builder;
    if (!builder.LoadFont(DefaultAssetsDirectory())) GTEST_SKIP() << "no interface font in the assets";
    World world;
    ScreenInfo screen;
    screen.width = 540;
    screen.height = 1170;
    world.GetServices().screen = &screen;
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    GameObject& button = world.CreateObject("Button", &root.GetTransform());
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetSizeDelta({500, 170});
    GameObject& title = world.CreateObject("Title", &button.GetTransform());
    title.AddComponent<RectTransform>().StretchToParent();
    auto& label = title.AddComponent<TextLabel>();
    label.SetText("MERGE");
    label.SetFontSize(60);

    const float full = TextHeight(builder.Build(world, screen));
    ASSERT_GT(full, 0);
    button.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(TextHeight(builder.Build(world, screen)), full * 0.5f, full * 0.08f);
    button.GetTransform().SetLocalScale(Vec3::Zero());
    EXPECT_TRUE(builder.Build(world, screen).ui.empty()) << "a popped-away button shows nothing";
}

}  // namespace
