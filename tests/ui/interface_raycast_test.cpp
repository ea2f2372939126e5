// The raycast lays the interface out once on its way down each canvas instead of from the root
// for every element. On the real interface, with some elements scaled, it must agree exactly
// with the element-by-element layout: the same rectangles to the bit and the same element hit
// at every point of the screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"
#include "support/booted_game.h"

using namespace pm;

namespace {

// Every element under `object` (inactive ones too), laid out top-down; each rectangle must be
// what ScreenRect works out from the root.
void ExpectWalkMatchesScreenRect(GameObject& object, const UiLayoutFrame& parentFrame, const ScreenInfo& screen,
                                 const Canvas* root, int& checked) {
    const auto* rect = object.GetComponent<RectTransform>();
    UiLayoutFrame frame = parentFrame;
    if (rect) {
        frame = rect->FrameWithin(parentFrame, screen, root);
        EXPECT_EQ(RectTransform::ScreenRectOf(frame, screen, root), rect->ScreenRect(screen)) << object.Name();
        ++checked;
    }
    for (Transform* child : object.GetTransform().Children()) {
        ExpectWalkMatchesScreenRect(child->Object(), frame, screen, root, checked);
    }
}

// The raycast as the event system's header states it, each element laid out from the root.
GameObject* ReferenceHit(GameObject& object, Vec2 point, const ScreenInfo& screen) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
    const auto& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = ReferenceHit((*it)->Object(), point, screen)) return hit;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    if (!IsRaycastTarget(object) || !rect || !rect->ScreenRect(screen).Contains(point)) return nullptr;
    return CanvasGroup::BlocksRaycastsAt(object) ? &object : nullptr;
}

GameObject* ReferenceRaycast(World& world, Vec2 point) {
    std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(world, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GameObject* hit = ReferenceHit((*it)->Object(), point, Canvas::ScreenOf(world))) return hit;
    }
    return nullptr;
}

// Raycasts at a grid of points over the screen against the reference; returns how many hit.
int ExpectGridMatchesReference(World& world, EventSystem& events, const char* stage) {
    SCOPED_TRACE(stage);
    const ScreenInfo& screen = Canvas::ScreenOf(world);
    int hits = 0;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    for (float y = 0.5f; y < h; y += h / 97) {
        for (float x = 0.5f; x < w; x += w / 61) {
            GameObject* expected = ReferenceRaycast(world, {x, y});
            EXPECT_EQ(events.Raycast({x, y}), expected) << "at " << x << ", " << y;
            if (events.Raycast({x, y}) != expected) return hits;
            hits += expected ? 1 : 0;
        }
    }
    return hits;
}

}  // namespace

// The raycast walks only the part of the interface that holds a live target. Targets that move,
// appear, switch or go away between raycasts must be found exactly as a full walk finds them.
TEST(InterfaceRaycast, TargetsThatMoveAppearOrGoAwayAreHitAsAFullWalkHitsThem) {
    support::BootedGame game("interface-raycast-targets");
    World& world = game.App().GetWorld();
    EventSystem* events = EventSystem::Current(world);
    ASSERT_NE(events, nullptr);
    std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(world, canvases);
    ASSERT_FALSE(canvases.empty());
    std::vector<Image*> images;
    std::vector<TextLabel*> labels;
    for (Canvas* canvas : canvases) {
        canvas->Object().GetComponentsInChildren(images);
        canvas->Object().GetComponentsInChildren(labels);
    }
    ASSERT_GT(images.size(), 4u);
    ASSERT_GT(labels.size(), 4u);
    EXPECT_GT(ExpectGridMatchesReference(world, *events, "as booted"), 0);

    // Labels take no hits by default, so their objects hold no target: give some one.
    for (size_t i = 0; i < labels.size(); i += 3) labels[i]->SetRaycastTarget(true);
    ExpectGridMatchesReference(world, *events, "labels made targets");
    // A target image moved under a label's object, which held no target before (the last one
    // that is not above the label).
    Image* moved = nullptr;
    for (auto it = images.rbegin(); it != images.rend() && !moved; ++it) {
        if ((*it)->RaycastTarget() && (*it)->GetTransform().SetParent(&labels[1]->GetTransform(), false)) moved = *it;
    }
    ASSERT_NE(moved, nullptr);
    ExpectGridMatchesReference(world, *events, "image moved under a label");
    // A plain image element made under a label, then a copy of it last under the topmost canvas,
    // where it is drawn over the rest.
    const ScreenInfo& screen = Canvas::ScreenOf(world);
    const Vec2 centre{screen.width * 0.5f, screen.height * 0.5f};
    GameObject& made = world.CreateObject("Made", &labels[2]->GetTransform());
    auto& madeRect = made.AddComponent<RectTransform>();
    madeRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    madeRect.SetSizeDelta({300, 300});
    made.AddComponent<Image>();
    ExpectGridMatchesReference(world, *events, "image made");
    GameObject& copy = world.Instantiate(made, &canvases.back()->GetTransform());
    ExpectGridMatchesReference(world, *events, "copy added");
    EXPECT_EQ(ReferenceRaycast(world, centre), &copy) << "the copy is on top";
    // Targets switched off in three ways, and one destroyed.
    images[0]->SetRaycastTarget(false);
    images[1]->SetEnabled(false);
    images[2]->Object().SetActive(false);
    for (size_t i = 0; i < labels.size(); i += 3) labels[i]->SetRaycastTarget(false);
    world.DestroyImmediate(*moved);
    ExpectGridMatchesReference(world, *events, "targets switched off and destroyed");
    // And back on.
    images[0]->SetRaycastTarget(true);
    images[1]->SetEnabled(true);
    images[2]->Object().SetActive(true);
    EXPECT_GT(ExpectGridMatchesReference(world, *events, "targets back on"), 0);
}

TEST(InterfaceRaycast, TheTopDownWalkMatchesElementByElementLayoutOnTheRealInterface) {
    support::BootedGame game("interface-raycast");
    World& world = game.App().GetWorld();
    const ScreenInfo& screen = Canvas::ScreenOf(world);
    EventSystem* events = EventSystem::Current(world);
    ASSERT_NE(events, nullptr);

    std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(world, canvases);
    ASSERT_FALSE(canvases.empty());
    // Shrink or mirror some elements, as a pressed button does, so scales reach the children.
    std::vector<RectTransform*> rects;
    for (Canvas* canvas : canvases) canvas->Object().GetComponentsInChildren(rects, true);
    const float scales[] = {0.9f, 1.1f, -0.75f};
    for (size_t i = 1; i < rects.size(); i += 5) {
        float s = scales[i % 3];
        rects[i]->GetTransform().SetLocalScale({s, 0.95f, 1});
    }

    int checked = 0;
    for (Canvas* canvas : canvases) {
        GameObject& top = canvas->Object();
        ExpectWalkMatchesScreenRect(top, RectTransform::FrameAbove(top, screen, canvas), screen, canvas, checked);
    }
    EXPECT_GT(checked, 20) << "the interface has its elements";

    int hits = 0;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    for (float y = 0.5f; y < h; y += h / 97) {
        for (float x = 0.5f; x < w; x += w / 61) {
            GameObject* expected = ReferenceRaycast(world, {x, y});
            ASSERT_EQ(events->Raycast({x, y}), expected) << "at " << x << ", " << y;
            hits += expected ? 1 : 0;
        }
    }
    EXPECT_GT(hits, 0) << "some points land on the interface";
}
