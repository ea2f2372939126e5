// The interface is drawn in one walk down each canvas, carrying layout and canvas-group fades
// with it. Whatever the tree, each image must land where its own ScreenRect says and fade as
// CanvasGroup::AlphaAt says: groups above the canvas, nested groups, a group that ignores its
// parents, objects without a RectTransform in between, scaled parents and nested canvases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/render/frame_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

// Each case grows a tree of objects under a new canvas, a FrameBuilder shared by the cases draws
// it, and every image's quad is compared with the rect and fade worked out from that image alone.
// Tree owns the world and the screen and records images as Picture adds them. Vertices are matched
// to images by that order only, so a case must call Picture in the order the walk draws: a parent
// before its children.
struct Tree {
    World world;
    ScreenInfo screen;
    GameObject* canvas = nullptr;
    std::vector<Image*> images;  // in draw order

    Tree() {
        screen.width = 540;
        screen.height = 1170;
        // The world keeps the address of this member, so a Tree has to stay where it was built;
        // the cases take it by reference.
        world.GetServices().screen = &screen;
    }
    GameObject& Element(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = world.CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return o;
    }
    Image& Picture(GameObject& o, float alpha = 1) {
        auto& image = o.AddComponent<Image>();
        image.SetColor({0.2f, 0.6f, 0.9f, alpha});
        images.push_back(&image);
        return image;
    }
    // Calling this twice on one object adds a second group beside the first, which the case with
    // several groups on its badge relies on.
    static CanvasGroup& Group(GameObject& o, float alpha, bool ignoreParents = false) {
        auto& group = o.AddComponent<CanvasGroup>();
        group.SetAlpha(alpha);
        group.SetIgnoreParentGroups(ignoreParents);
        return group;
    }
};

TEST(UiWalk, EachImageLandsAndFadesAsItsOwnRectAndGroupsSay) {
    FrameBuilder builder;
    if (!builder.LoadFont(DefaultAssetsDirectory())) GTEST_SKIP() << "no interface font in the assets";
    struct Case {
        const char* name;
        std::function<void(Tree&)> build;
    };
    const Case cases[] = {
        {"nested groups multiply",
         [](Tree& t) {
             // Row fades to 0.5 * 0.7 = 0.35, and Icon, with its own alpha of 0.9, to 0.315.
             GameObject& panel = t.Element("Panel", *t.canvas, {10, 20}, {300, 200});
             Tree::Group(panel, 0.5f);
             GameObject& row = t.Element("Row", panel, {-30, 5}, {120, 60});
             Tree::Group(row, 0.7f);
             t.Picture(row);
             t.Picture(t.Element("Icon", row, {8, 0}, {40, 40}), 0.9f);
         }},
        {"a group ignoring its parents, two groups on one object",
         [](Tree& t) {
             GameObject& panel = t.Element("Panel", *t.canvas, {0, 0}, {300, 200});
             Tree::Group(panel, 0.3f);
             // Star sits below these groups and fades to 0.8 * 0.6 = 0.48: the second group still
             // counts itself, but cuts off the 0.1 after it and the panel's 0.3.
             GameObject& badge = t.Element("Badge", panel, {50, 50}, {80, 80});
             Tree::Group(badge, 0.8f);
             Tree::Group(badge, 0.6f, true);
             Tree::Group(badge, 0.1f);  // after the one that ignores: not reached from below
             t.Picture(t.Element("Star", badge, {0, 0}, {30, 30}));
         }},
        {"a group above the canvas, a plain object between elements",
         [](Tree& t) {
             GameObject& holder = t.world.CreateObject("Holder");
             Tree::Group(holder, 0.4f);
             t.canvas->GetTransform().SetParent(&holder.GetTransform(), false);
             GameObject& frame = t.Element("Frame", *t.canvas, {-100, 200}, {200, 100});
             // Plain has no RectTransform, so Inner's layout has to pass through it while its
             // group still fades: 0.4 from Holder times 0.5 gives 0.2.
             GameObject& plain = t.world.CreateObject("Plain", &frame.GetTransform());
             Tree::Group(plain, 0.5f);
             t.Picture(t.Element("Inner", plain, {10, -10}, {50, 20}));
         }},
        {"scaled parents and a nested canvas",
         [](Tree& t) {
             GameObject& button = t.Element("Button", *t.canvas, {40, -300}, {250, 90});
             // The scale differs by axis so that a mix-up of the two would show. With Inner's own
             // 2, Label ends up scaled by 1.0 across and 1.6 up.
             button.GetTransform().SetLocalScale({0.5f, 0.8f, 1});
             t.Picture(button);
             GameObject& inner = t.Element("Inner", button, {20, 0}, {100, 40});
             inner.AddComponent<Canvas>();
             inner.GetTransform().SetLocalScale({2, 2, 1});
             t.Picture(t.Element("Label", inner, {5, 5}, {30, 20}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        tree.canvas = &tree.world.CreateObject("Canvas");
        tree.canvas->AddComponent<RectTransform>();
        tree.canvas->AddComponent<Canvas>();
        c.build(tree);
        const DrawList& list = builder.Build(tree.world, tree.screen);
        // This has to stop the test, not just record a failure, because the loop below indexes
        // four vertices for each image and would run past the end of a shorter list.
        ASSERT_EQ(list.ui.size(), tree.images.size() * 4) << "one quad an image";
        for (size_t i = 0; i < tree.images.size(); ++i) {
            const Image& image = *tree.images[i];
            const UiRect r = image.Object().GetComponent<RectTransform>()->ScreenRect(tree.screen);
            const Color color = image.DrawColor();
            const float alpha = CanvasGroup::AlphaAt(image.Object());
            const SpriteVertex& low = list.ui[i * 4];
            // Vertices 0 and 2 of a quad are opposite corners, so together they fix its position
            // and size.
            const SpriteVertex& high = list.ui[i * 4 + 2];
            // The comparison is exact, with no tolerance: the walk has to arrive at the very same
            // floats as ScreenRect, even through nested scales.
            EXPECT_EQ(low.x, r.x) << image.Object().Name();
            EXPECT_EQ(low.y, r.y) << image.Object().Name();
            EXPECT_EQ(high.x, r.x + r.width) << image.Object().Name();
            EXPECT_EQ(high.y, r.y + r.height) << image.Object().Name();
            // The image's own alpha is multiplied by the group fade before packing, so both sides
            // are rounded alike.
            EXPECT_EQ(low.color, PackColor(color.WithAlpha(color.a * alpha))) << image.Object().Name();
        }
    }
}

}  // namespace
