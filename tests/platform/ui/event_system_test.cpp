/*
 * Drives presses, releases and taps through a small UI scene and checks which object a point hits,
 * which control receives the event, and what an uninteractable, disabled or destroyed control does
 * with it. The raycast tests query the event system directly, with no frame in between. The others
 * queue pointer input and step the world, because presses and releases are delivered during a
 * step. Each test builds its own scene on a 1080 x 1920 screen, where one pixel equals one canvas
 * unit, so touch points and layout numbers can be compared directly.
 */
#include <gtest/gtest.h>

#include "core/custom_behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "ui_world.h"

namespace pm {
namespace {

using testing::UiWorld;

// Any component can take pointer events through the interfaces (the HUD panel does).
class PointerRecorder final : public Component, public IPointerDownHandler, public IPointerUpHandler {
    PM_COMPONENT(PointerRecorder)
public:
    void OnPointerDown(PointerEventData& data) override {
        ++downs;
        // The press target is already filled in when the handler runs, so a test can check that a
        // bubbled press was assigned to this object.
        lastPress = data.pointerPress;
    }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    int downs = 0, ups = 0;
    GameObject* lastPress = nullptr;
};

// A game control that is also a game component base, as selectable.h describes.
class GameButton final : public ButtonOf<SelectableOf<CustomBehaviour>> {
    PM_COMPONENT(GameButton)
public:
    // Null data marks a click made by code rather than by a pointer. Such a click is counted here
    // but does not reach the base class, so OnClick listeners stay silent: one tap plus one null
    // click gives 2 clicks and 1 listener call.
    void OnPointerClick(PointerEventData* data) override {
        // This comes before the count, so a disabled control records neither kind of click.
        if (!IsInteractable()) return;
        if (data) ButtonOf::OnPointerClick(data);
        ++clicks;
    }
    int clicks = 0;
};

// Where an element anchored at {0.5, 0.5} with no offset is centred: 1080 / 2 and 1920 / 2.
constexpr Vec2 kCentre{540, 960};

TEST(UiRaycast, TopmostElementWins) {
    UiWorld ui;
    GameObject& back = ui.Panel("Back");
    GameObject& early = ui.Element("Early", nullptr, {0.5f, 0.5f}, {}, {300, 300});
    GameObject& late = ui.Element("Late", nullptr, {0.5f, 0.5f}, {}, {300, 300});
    GameObject& child = ui.Element("Child", &early, {0.5f, 0.5f}, {}, {50, 50});
    EXPECT_EQ(ui.events->Raycast(kCentre), &late) << "later sibling draws on top";
    // The 300-unit squares span 390 to 690 across and 810 to 1110 up, so only the full-canvas
    // panel covers this corner.
    EXPECT_EQ(ui.events->Raycast({10, 10}), &back);
    late.SetActive(false);
    EXPECT_EQ(ui.events->Raycast(kCentre), &child) << "children draw over their parent";

    // A higher sort order wins even when created later; equal orders go by creation.
    Canvas& overlay = ui.AddCanvas("Overlay", 5);
    GameObject& popup = ui.Element("Popup", &overlay.Object(), {0.5f, 0.5f}, {}, {100, 100});
    EXPECT_EQ(ui.events->Raycast(kCentre), &popup);
    // Now below the main canvas, whose order is 0.
    overlay.SetSortOrder(-1);
    EXPECT_EQ(ui.events->Raycast(kCentre), &child);
    // A tie at 0: the overlay was created after the main canvas, so it is on top again.
    overlay.SetSortOrder(0);
    EXPECT_EQ(ui.events->Raycast(kCentre), &popup);
    // Disabling the Canvas component is enough to take its elements out of the raycast; the popup
    // object itself stays active.
    overlay.SetEnabled(false);
    EXPECT_EQ(ui.events->Raycast(kCentre), &child);

    EXPECT_TRUE(ui.events->IsPointerOverUI(kCentre));
    back.SetActive(false);
    EXPECT_FALSE(ui.events->IsPointerOverUI({10, 10}));
    EXPECT_EQ(EventSystem::Current(ui.world), ui.events);
}

// Field and Panel both fill the canvas, with Panel in front, so whenever the panel's subtree lets
// a touch through, the hit shows up on Field.
TEST(UiRaycast, GroupsTargetsAndLabelsDecideWhatIsHit) {
    UiWorld ui;
    GameObject& field = ui.Panel("Field");
    GameObject& panel = ui.Panel("Panel");
    GameObject& button = ui.Element("Button", &panel, {0.5f, 0.5f}, {}, {200, 100});
    GameObject& label = ui.Element("Label", &button, {0.5f, 0.5f}, {}, {50, 50}, false);
    auto& text = label.AddComponent<TextLabel>("OK");
    EXPECT_EQ(ui.events->Raycast(kCentre), &button) << "labels do not take hits by default";
    text.SetRaycastTarget(true);
    EXPECT_EQ(ui.events->Raycast(kCentre), &label);
    // A disabled graphic takes no hits even though its raycast flag is still set.
    text.SetEnabled(false);
    EXPECT_EQ(ui.events->Raycast(kCentre), &button);

    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);  // a closed panel lets touches through to the field
    EXPECT_EQ(ui.events->Raycast(kCentre), &field);
    // ... unless a group below ignores its parents: the walk must not skip the closed subtree.
    const int ignoringBefore = CanvasGroup::IgnoringGroupCount();
    auto& own = button.AddComponent<CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    EXPECT_EQ(ui.events->Raycast(kCentre), &button);
    own.SetIgnoreParentGroups(false);
    EXPECT_EQ(ui.events->Raycast(kCentre), &field);
    // Ignoring the parents only lifts their settings. The group's own refusal to block still
    // applies, so the touch falls through to the field.
    own.SetIgnoreParentGroups(true);
    own.SetBlocksRaycasts(false);
    EXPECT_EQ(ui.events->Raycast(kCentre), &field);
    // The group is destroyed while its ignore flag is set, so destruction itself has to lower the
    // count.
    ui.world.DestroyImmediate(own);
    EXPECT_EQ(CanvasGroup::IgnoringGroupCount(), ignoringBefore) << "a destroyed group no longer counts";
    group.SetBlocksRaycasts(true);
    // Unlike the group's setting, this affects one image only: the button inside the panel can
    // still be hit.
    panel.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(ui.events->Raycast({10, 10}), &field) << "the panel's own image lets hits through";
    EXPECT_EQ(ui.events->Raycast(kCentre), &button);

    // The button's rectangle scales about its pivot: a shrunk button is hit only inside.
    button.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // Half of 200 wide leaves 490 to 590 across, so 600 misses and 580 hits. The miss lands on the
    // field because the panel's image no longer takes hits.
    EXPECT_EQ(ui.events->Raycast({540 + 60, 960}), &field);
    EXPECT_EQ(ui.events->Raycast({540 + 40, 960}), &button);
}

TEST(UiEventSystem, ClickIsAPressAndReleaseOnTheSameControl) {
    UiWorld ui;
    GameObject& hud = ui.Panel("Hud");
    auto& field = hud.AddComponent<PointerRecorder>();
    GameObject& go = ui.Element("Button", &hud, {0.5f, 0.5f}, {}, {200, 100});
    auto& button = go.AddComponent<Button>();
    button.SetTargetGraphic(go.GetComponent<Image>());
    // Covers 580 to 620 across, inside the button's 440 to 640. It takes hits but has no handler
    // of its own.
    GameObject& icon = ui.Element("Icon", &go, {0.5f, 0.5f}, {60, 0}, {40, 40});
    int clicks = 0;
    button.OnClick().Subscribe(ObjectId{}, [&] { ++clicks; });

    ui.Down(kCentre);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(go.GetComponent<Image>()->TintColor(), button.Colors().pressedColor);
    EXPECT_EQ(ui.events->PressedObject(), &go);
    ui.Up({540 + 60, 960});  // released over the button's child: still this button
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(go.GetComponent<Image>()->TintColor(), button.Colors().normalColor);
    EXPECT_EQ(field.downs, 0) << "the button took the press; the field below never saw it";

    ui.Down(kCentre);
    // The button still gets its release, which clears the pressed state, but no click follows.
    ui.Up({10, 10});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    // A press on the icon (no handler) bubbles up to the button.
    ui.Tap({540 + 60, 960});
    EXPECT_EQ(clicks, 2);

    // A press on the empty field reaches the field's own handlers, and its release too.
    ui.Down({10, 10});
    // The release goes to the object that took the press, not to the button now under the pointer,
    // and the button's click count stays at 2.
    ui.Up(kCentre);
    EXPECT_EQ(field.downs, 1);
    EXPECT_EQ(field.ups, 1);
    EXPECT_EQ(field.lastPress, &hud);
    (void)icon;

    // A tap inside one frame is a press then a release.
    ui.input.BeginFrame();
    ui.input.OnPointerDown(0, kCentre);
    ui.input.OnPointerUp(0, kCentre);
    ui.Step();
    EXPECT_EQ(clicks, 3);

    // Programmatic click.
    button.OnPointerClick(nullptr);
    EXPECT_EQ(clicks, 4);
}

TEST(UiEventSystem, ControlsThatAreNotInteractableIgnoreTheirEvents) {
    UiWorld ui;
    // The panel has no image, so the button is the only thing here that can be hit.
    GameObject& panel = ui.Panel("Panel", nullptr, false);
    GameObject& go = ui.Element("Button", &panel, {0.5f, 0.5f}, {}, {200, 100});
    auto& button = go.AddComponent<Button>();
    Image& image = *go.GetComponent<Image>();
    image.SetColor({1, 0, 0, 1});
    button.SetTargetGraphic(&image);
    int clicks = 0;
    button.OnClick().Subscribe(ObjectId{}, [&] { ++clicks; });

    button.SetInteractable(false);
    // The tint changes as soon as the flag does, without a step.
    EXPECT_EQ(image.TintColor(), button.Colors().disabledColor);
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 1)) << "the tint never overwrites the image's own colour";
    ui.Down(kCentre);
    EXPECT_FALSE(button.IsPressed());
    ui.Up(kCentre);
    button.OnPointerClick(nullptr);
    EXPECT_EQ(clicks, 0);

    button.SetInteractable(true);
    auto& group = panel.AddComponent<CanvasGroup>();
    // The button's own flag is on again, but a group above it can still switch it off: both must
    // allow interaction.
    group.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // A pressed button destroyed before the release: the release goes nowhere.
    ui.Down(kCentre);
    // From here on `go`, `button` and `image` refer to destroyed objects and must not be used.
    ui.world.DestroyImmediate(go);
    ui.Up(kCentre);
    EXPECT_EQ(ui.events->PressedObject(), nullptr);
}

TEST(UiEventSystem, ToggleFlipsOnClickAndShowsItsGraphic) {
    UiWorld ui;
    GameObject& go = ui.Element("Toggle", nullptr, {0.5f, 0.5f}, {}, {200, 100});
    auto& toggle = go.AddComponent<Toggle>();
    GameObject& check = ui.Element("Check", &go, {0.5f, 0.5f}, {}, {40, 40});
    check.GetComponent<Image>()->SetRaycastTarget(false);
    toggle.SetGraphic(check.GetComponent<Image>());
    std::vector<bool> changes;
    toggle.OnValueChanged().Subscribe(ObjectId{}, [&](bool on) { changes.push_back(on); });

    ui.Tap(kCentre);
    // A toggle starts on, so the first tap turns it off.
    EXPECT_FALSE(toggle.IsOn());
    // The graphic is hidden by disabling the Image component; its object stays active.
    EXPECT_FALSE(check.GetComponent<Image>()->Enabled());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.GetComponent<Image>()->Enabled());
    toggle.SetIsOn(true);  // no change, no event
    toggle.SetInteractable(false);
    ui.Tap(kCentre);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST(UiEventSystem, GameControlsBuiltOnAGameComponentBaseWorkAndCopy) {
    UiWorld ui;
    GameObject& tpl = ui.world.CreateTemplate("ButtonTemplate");
    auto& rt = tpl.AddComponent<RectTransform>();
    rt.SetSizeDelta({200, 100});
    Image& image = tpl.AddComponent<Image>();
    auto& original = tpl.AddComponent<GameButton>();
    original.SetTargetGraphic(&image);
    // Set on the template so that the copy has to carry the flag over and show the disabled tint
    // by itself.
    original.SetInteractable(false);
    EXPECT_EQ(original.GetGameManager(), nullptr);  // it is a CustomBehaviour too

    // The copy must hang under the canvas to be laid out and hit by the taps below.
    GameObject& copy = ui.world.Instantiate(tpl, &ui.canvas->Object().GetTransform());
    auto* button = copy.GetComponent<GameButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetGraphic(), copy.GetComponent<Image>()) << "target remapped into the copy";
    EXPECT_EQ(copy.GetComponent<Image>()->TintColor(), button->Colors().disabledColor);
    ui.Tap(kCentre);
    EXPECT_EQ(button->clicks, 0);
    button->SetInteractable(true);
    int listeners = 0;
    button->OnClick().Subscribe(ObjectId{}, [&] { ++listeners; });
    ui.Tap(kCentre);
    button->OnPointerClick(nullptr);
    EXPECT_EQ(button->clicks, 2);
    EXPECT_EQ(listeners, 1) << "a programmatic click skips the scene listeners in this control";
}

}  // namespace
}  // namespace pm
