/*
 * Checks what a button and a toggle do when pointer events are handed straight to their handlers,
 * with no input system and no frames run in between. A small scene owns the world, the button and
 * a set of counters; the callbacks given to Initialize or subscribed later raise the counters, and
 * the tests compare them together with the button's scale. Initialize has to come before the first
 * event, because it supplies the action and fixes the size the button returns to. A null event
 * stands for a click made by code.
 */
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"
#include "ui/ui_manager.h"

using namespace pm;

namespace {

// The world is declared first because the manager and the button are created in it, and members
// are initialised in order of declaration. Callbacks capture the scene by reference, so it has to
// outlive the last event sent to the button.
struct ButtonScene {
    World world;
    UIManager* ui = &world.CreateObject("UIManager").AddComponent<UIManager>();
    CustomButton& button = Make(world);
    int clicks = 0, clicksWithData = 0, downs = 0, ups = 0, listeners = 0;
    PointerEventData press;

    static CustomButton& Make(World& w) {
        GameObject& o = w.CreateObject("Button");
        o.AddComponent<RectTransform>();
        return o.AddComponent<CustomButton>();
    }
    Vec3 Scale() const { return button.GetTransform().LocalScale(); }
    void Press() { button.OnPointerDown(press); }
    void Release() { button.OnPointerUp(press); }
};

}  // namespace

TEST(CustomButton, PressScaleFollowsTheSetUp) {
    struct Case {
        const char* name;
        Vec3 scaleAtSetUp;
        bool noAnimation;
        bool withManager;
        float pressedX;  // expected x while held
        float restX;     // expected x after release
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, false, true, 0.9f, 1.0f},
        {"tiny scale rests at 1", {0.05f, 0.05f, 0.05f}, false, true, 0.9f, 1.0f},
        {"larger button shrinks by 0.1, not by a factor", {2, 2, 2}, false, true, 1.9f, 2.0f},
        {"noAnimation keeps its size", {1, 1, 1}, true, true, 1.0f, 1.0f},
        {"no manager keeps its size", {1, 1, 1}, false, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        // The scale is set before Initialize, which settles the rest size from it: 2 is held at
        // 1.9 and returns to 2, while 0.05 is replaced by 1, held at 0.9 and returns to 1.
        s.button.GetTransform().SetLocalScale(c.scaleAtSetUp);
        s.button.Initialize(
            c.withManager ? s.ui : nullptr, [&s] { ++s.clicks; }, c.noAnimation, true);
        s.Press();
        // Read before the release, which puts the scale back.
        const float heldX = s.Scale().x;
        s.Release();
        EXPECT_NEAR(heldX, c.pressedX, 1e-5f) << c.name;
        EXPECT_NEAR(s.Scale().x, c.restX, 1e-5f) << c.name;
    }
}

TEST(CustomButton, ADisabledButtonIgnoresEverythingAndOneDisabledWhileHeldStaysSmall) {
    ButtonScene s;
    s.button.Initialize(
        s.ui, [&s](PointerEventData*) { ++s.clicksWithData; }, [&s](PointerEventData&) { ++s.downs; },
        [&s](PointerEventData&) { ++s.ups; }, true);
    // Initialize was given the action that takes event data here, so the plain click is counted
    // through a subscription of its own.
    s.button.ClickCallbacks().Subscribe(ObjectId{}, [&s] { ++s.clicks; });

    s.button.SetInteraction(false);
    s.Press();
    s.button.OnPointerClick(&s.press);
    s.Release();
    EXPECT_EQ(s.Scale(), Vec3::One());
    EXPECT_EQ(s.downs + s.ups + s.clicks + s.clicksWithData, 0);
    EXPECT_EQ(s.button.Image(), nullptr);  // no image: SetInteraction has nothing to tint

    s.button.SetInteraction(true);
    s.Press();
    EXPECT_EQ(s.downs, 1);
    s.button.SetInteractionWithoutColor(false);
    s.Release();
    EXPECT_EQ(s.ups, 0) << "the release of a button locked while held is ignored";
    EXPECT_NEAR(s.Scale().x, 0.9f, 1e-5f) << "and it keeps its pressed size";
    s.button.SetInteractionWithoutColor(true);
    // This press starts from the stuck size of 0.9. Ending at exactly 1 shows that the rest size
    // is still the one from set-up; taken from the current scale it would have been 0.9.
    s.Press();
    s.Release();
    EXPECT_EQ(s.ups, 1);
    EXPECT_EQ(s.Scale(), Vec3::One());
}

TEST(CustomButton, AClickWithoutAnEventRunsOnlyTheClickAction) {
    ButtonScene s;
    s.button.Initialize(
        s.ui, [&s] { ++s.clicks; }, true);
    s.button.ClickWithDataCallbacks().Subscribe(ObjectId{}, [&s](PointerEventData*) { ++s.clicksWithData; });
    s.button.OnClick().Subscribe(ObjectId{}, [&s] { ++s.listeners; });

    s.button.OnPointerClick(nullptr);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.clicksWithData, 0);
    EXPECT_EQ(s.listeners, 0) << "the control's own listeners need a real event";

    s.button.OnPointerClick(&s.press);
    EXPECT_EQ(s.clicks, 2);
    EXPECT_EQ(s.clicksWithData, 1);
    EXPECT_EQ(s.listeners, 1);

    // Setting up again replaces the action.
    int other = 0;
    s.button.Initialize(
        s.ui, [&other] { ++other; }, true);
    // The null event keeps the data subscriber out, so this click tells the two actions apart: the
    // old one stays at 2 and the new one runs once.
    s.button.OnPointerClick(nullptr);
    EXPECT_EQ(s.clicks, 2);
    EXPECT_EQ(other, 1);
}

TEST(CustomToggle, ARealClickFlipsThenSelectsAProgrammaticOneOnlySelects) {
    World world;
    GameObject& o = world.CreateObject("Toggle");
    o.AddComponent<RectTransform>();
    auto& toggle = o.AddComponent<CustomToggle>();
    int selects = 0;
    bool seenState = false;
    toggle.Initialize(
        nullptr,
        [&] {
            ++selects;
            // Read inside the action to catch the order of flip and call. The toggle starts on, so
            // a flip made first reads as false here.
            seenState = toggle.IsOn();
        },
        true);
    PointerEventData press;

    toggle.OnPointerClick(&press);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(selects, 1);
    EXPECT_FALSE(seenState) << "the handler sees the flipped state";
    // With no event the action runs a second time, but the state stays off instead of going back
    // on.
    toggle.OnPointerClick(nullptr);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(selects, 2);
    toggle.SetInteraction(false);
    toggle.OnPointerClick(&press);
    EXPECT_EQ(selects, 2);
    EXPECT_FALSE(toggle.IsOn());
}
