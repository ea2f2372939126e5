#include "ui/custom_button.h"

#include "platform/ui/image.h"

namespace pm {

namespace {

// Replaces every listener with `action` (none when it is empty).
template <class... Args, class Action>
void Replace(Event<Args...>& event, ObjectId owner, Action action) {
    event.Clear();
    if (action) event.Subscribe(owner, std::move(action));
}

// Below this on x a button counts as popped in (scaled to nothing) when it is set up.
constexpr float kTinyScale = 0.1f;
// A pressed button is this much smaller on each axis than at rest.
constexpr float kPressShrink = 0.1f;

}  // namespace

void CustomButton::SetUp(class UIManager* manager, bool active) {
    Object().SetActive(active);
    UIManager = manager;
    mStartScale = GetTransform().LocalScale();
    if (mStartScale.x < kTinyScale) mStartScale = Vec3::One();
}

void CustomButton::Initialize(class UIManager* manager, ClickAction onClick, bool active) {
    SetUp(manager, active);
    Replace(mOnClick, Id(), std::move(onClick));
}

void CustomButton::Initialize(class UIManager* manager, ClickAction onClick, bool noAnimation, bool active) {
    Initialize(manager, std::move(onClick), active);
    DontPlayAnimation = noAnimation;
}

void CustomButton::Initialize(class UIManager* manager, PointerAction onClickWithData,
                              PointerDownUpAction onPointerDown, PointerDownUpAction onPointerUp, bool active) {
    SetUp(manager, active);
    Replace(mOnClickWithData, Id(), std::move(onClickWithData));
    Replace(mOnPointerDown, Id(), std::move(onPointerDown));
    Replace(mOnPointerUp, Id(), std::move(onPointerUp));
}

void CustomButton::SetInteraction(bool interactable) {
    SetInteractionWithoutColor(interactable);
    if (class Image* image = Image()) { image->SetColor(interactable ? Colors().normalColor : Colors().disabledColor); }
}

void CustomButton::SetInteractionWithoutColor(bool interactable) { SetInteractable(interactable); }

void CustomButton::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    if (!DontPlayAnimation && UIManager) {
        GetTransform().SetLocalScale(mStartScale - Vec3(kPressShrink, kPressShrink, kPressShrink));
    }
    ButtonOf::OnPointerDown(data);
    mOnPointerDown.Raise(data);
}

void CustomButton::OnPointerUp(PointerEventData& data) {
    // Not interactable any more while held: the release is ignored and the button stays small
    // until a later press and release.
    if (!IsInteractable()) return;
    ButtonOf::OnPointerUp(data);
    if (!DontPlayAnimation && UIManager) GetTransform().SetLocalScale(mStartScale);
    mOnPointerUp.Raise(data);
}

void CustomButton::OnPointerClick(PointerEventData* data) {
    if (!IsInteractable()) return;
    if (data) {
        ButtonOf::OnPointerClick(data);
        mOnClickWithData.Raise(data);
    }
    mOnClick.Raise();
}

}  // namespace pm
