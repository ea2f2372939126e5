// Selectable: the base of the UI's interactive controls (Button, Toggle and the game's own).
//
// A control has an interactable flag (combined with the CanvasGroups above it), a block of
// colours and a target graphic (an Image) whose tint follows the control's state: disabled,
// pressed or normal. The tint is applied when the interactable flag, the colours or the target
// change, on enable, and on press and release. It is written to Image::TintColor, so the image
// keeps its own colour. A CanvasGroup that turns interactable off later does not retint until
// the next such event.
//
// The EventSystem finds pointer handlers by their interfaces (pointer_event.h), not by this type.
// Selectable's handlers do the control's own handling; they ignore the event when the control is
// not interactable or not active and enabled.
//
// DECLARING A GAME CONTROL
//
// 1. The plain way: derive from Button, Toggle or Selectable and declare PM_COMPONENT.
//
//      class CustomButton : public Button {
//          PM_COMPONENT(CustomButton)
//      public:
//          void OnPointerDown(PointerEventData& data) override {
//              if (!IsInteractable()) return;
//              ... shrink ...
//              Button::OnPointerDown(data);   // the control's own handling (pressed tint)
//          }
//      };
//
// 2. A control that must also be a game component base (say CustomBehaviour, itself a
//    Component): a class cannot derive from Button and CustomBehaviour both, since it would
//    hold two Component bases (AddComponent's conversion to Component is then ambiguous, and a
//    virtual Component base would break the address-keyed template copy map). Instead, put
//    that base under the control logic with the templates this header and button.h / toggle.h
//    provide:
//
//      class CustomButton : public ButtonOf<SelectableOf<CustomBehaviour>> {
//          PM_COMPONENT(CustomButton)
//          ...   // same overrides; call ButtonOf::OnPointerClick etc. for the own handling
//      };
//      class CustomToggle : public ToggleOf<SelectableOf<CustomBehaviour>> { ... };
//
//    SelectableOf<Base> is Base plus everything a Selectable has; Selectable itself is
//    SelectableOf<Component>, Button is ButtonOf<Selectable>, Toggle is ToggleOf<Selectable>.
//    Such a control is not a `Selectable*` / `Button*` (it is a SelectableOf<CustomBehaviour>);
//    the EventSystem does not care.
//
// Rules for subclasses of either kind:
// - every concrete class declares PM_COMPONENT(Type) (Clone, TypeName, the update hooks it has);
// - overriding OnEnable or RemapReferences: call the base's (the tint, the copied target graphic);
// - copies of a template start released (not pressed); the target graphic is remapped into the
//   copy when it lies inside the template.
#pragma once

#include "platform/base/math.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event.h"
#include "platform/world/clone_map.h"
#include "platform/world/component.h"
#include "platform/world/game_object.h"
#include "platform/world/weak.h"

namespace pm {

// Tint colours of a control's target graphic, each times colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};  // kept for authored data; touch has no hover
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};  // kept for authored data; no keyboard focus
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    constexpr bool operator==(const ColorBlock&) const = default;
};

// State and logic shared by every SelectableOf<Base>; not a component by itself.
class SelectableState {
public:
    bool interactable = true;
    bool pressed = false;
    ColorBlock colors;
    Weak<Image> targetGraphic;

    // Own flag and the CanvasGroups at `object`.
    bool IsInteractableAt(const GameObject& object) const;
    // Writes the state's colour into the target graphic's tint.
    void ApplyTint(bool interactableNow) const;
};

template <class Base>
class SelectableOf : public Base, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    using ColorBlock = ::pm::ColorBlock;

    SelectableOf() = default;
    SelectableOf(const SelectableOf& other) : Base(other), mControl(other.mControl) { mControl.pressed = false; }

    // Own flag AND every CanvasGroup above (CanvasGroup::InteractableAt).
    virtual bool IsInteractable() const { return mControl.IsInteractableAt(this->Object()); }
    // The own flag alone. Default true.
    bool InteractableFlag() const { return mControl.interactable; }
    void SetInteractable(bool interactable) {
        mControl.interactable = interactable;
        RefreshTint();
    }

    const ColorBlock& Colors() const { return mControl.colors; }
    void SetColors(const ColorBlock& colors) {
        mControl.colors = colors;
        RefreshTint();
    }

    // The image tinted by the state, or null (no tint). Usually the control's own image.
    Image* TargetGraphic() const { return mControl.targetGraphic.Get(); }
    void SetTargetGraphic(Image* image) {
        mControl.targetGraphic = Weak<Image>(image);
        RefreshTint();
    }

    // Between an interactable press and its release.
    bool IsPressed() const { return mControl.pressed; }

    // The control's own handling. Subclasses override and may call these.
    void OnPointerDown(PointerEventData& /*data*/) override {
        if (!this->IsActiveAndEnabled() || !IsInteractable()) return;
        mControl.pressed = true;
        RefreshTint();
    }
    void OnPointerUp(PointerEventData& /*data*/) override {
        mControl.pressed = false;
        RefreshTint();
    }
    void OnPointerClick(PointerEventData* /*data*/) override {}

    // Re-applies the tint for the current state (e.g. after a CanvasGroup changed).
    void RefreshTint() const { mControl.ApplyTint(IsInteractable()); }

    void RemapReferences(const CloneMap& map) override {
        Base::RemapReferences(map);
        map.Remap(mControl.targetGraphic);
    }

protected:
    void OnEnable() override {
        Base::OnEnable();
        RefreshTint();
    }

private:
    SelectableState mControl;
};

class Selectable : public SelectableOf<Component> {
    PM_COMPONENT(Selectable)
public:
    Selectable() = default;
};

}  // namespace pm
