// CustomButton: the game's button. A press shrinks it by 0.1 on each axis (when it has a
// manager and animation is on), a release restores its resting size, and the callbacks set up
// with Initialize run on click, press and release. A button that is not interactable ignores
// pointer events entirely: no size change, no callback.
//
//   play.Initialize(manager, [this] { OnButtonClickedPlay(); }, /*active*/ true);
//   field.Initialize(manager, onClickWithData, onPointerDown, onPointerUp, true);
//   buy.SetInteraction(canAfford);             // also tints the image normal / disabled
//   upgrade.SetInteractionWithoutColor(false); // keeps the button's own colours
//
// The callbacks are events: Initialize replaces them, and others may add to them afterwards
// (ClickCallbacks().Subscribe(...)).
#pragma once

#include <functional>

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/ui/button.h"
#include "platform/world/event.h"

namespace pm {

class UIManager;

class CustomButton : public ButtonOf<SelectableOf<CustomBehaviour>> {
    PM_COMPONENT(CustomButton)
public:
    using CustomBehaviour::Initialize;
    using ClickAction = std::function<void()>;
    using PointerAction = std::function<void(PointerEventData*)>;
    using PointerDownUpAction = std::function<void(PointerEventData&)>;

    // When true a press does not change the button's size.
    bool DontPlayAnimation = false;
    // The panel manager; the press animation plays only when it is set.
    class UIManager* UIManager = nullptr;

    // Sets the object active as `active` says, stores the manager and the click action
    // (replacing any earlier one), and takes the current scale as the resting scale (1,1,1 when
    // its x is below 0.1, so a button set up while popped in rests at full size).
    virtual void Initialize(class UIManager* manager, ClickAction onClick, bool active);
    // The same, then DontPlayAnimation = noAnimation.
    virtual void Initialize(class UIManager* manager, ClickAction onClick, bool noAnimation, bool active);
    // The same as the first form with the three pointer-event actions instead of the click.
    virtual void Initialize(class UIManager* manager, PointerAction onClickWithData, PointerDownUpAction onPointerDown,
                            PointerDownUpAction onPointerUp, bool active);

    // Interactable flag, then the image tinted with the normal or the disabled colour.
    virtual void SetInteraction(bool interactable);
    // The interactable flag alone.
    virtual void SetInteractionWithoutColor(bool interactable);

    // The own flag only: hiding a panel does not lock a programmatic click on its buttons.
    bool IsInteractable() const override { return InteractableFlag(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // A null event is a programmatic click: only the click action runs.
    void OnPointerClick(PointerEventData* data) override;

    Event<>& ClickCallbacks() { return mOnClick; }
    Event<PointerEventData*>& ClickWithDataCallbacks() { return mOnClickWithData; }
    Event<PointerEventData&>& PointerDownCallbacks() { return mOnPointerDown; }
    Event<PointerEventData&>& PointerUpCallbacks() { return mOnPointerUp; }

    // Cached look-ups: on the button itself, or the first among its children for Child*.
    TextLabel* Text() { return CachedText(); }
    TextLabel* ChildText() { return CachedTextInChildren(); }
    class Image* Image() {
        return CachedImage();
    }
    class Image* ChildImage() {
        return CachedImageInChildren();
    }
    class RectTransform* RectTransform() {
        return CachedRectTransform();
    }

    Vec3 StartScale() const { return mStartScale; }

private:
    void SetUp(class UIManager* manager, bool active);

    Event<> mOnClick;
    Event<PointerEventData*> mOnClickWithData;
    Event<PointerEventData&> mOnPointerDown;
    Event<PointerEventData&> mOnPointerUp;
    Vec3 mStartScale = Vec3::One();
};

}  // namespace pm
