// Button: a control that raises OnClick when it is clicked while interactable.
//
// A click is a press and a release over the same button (see EventSystem) or a programmatic
// OnPointerClick(nullptr). See selectable.h for how a game control derives from it.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/world/event.h"

namespace pm {

// Button behaviour on top of any SelectableOf<...>; Button is ButtonOf<Selectable>.
template <class SelectableBase>
class ButtonOf : public SelectableBase {
public:
    ButtonOf() = default;

    // The listeners configured on the control in the scene. Copying a button (template
    // instantiation) leaves the copy's listeners empty: they belong to the original.
    Event<>& OnClick() { return mOnClick; }

    // Raises OnClick when active, enabled and interactable.
    void OnPointerClick(PointerEventData* data) override {
        SelectableBase::OnPointerClick(data);
        if (!this->IsActiveAndEnabled() || !this->IsInteractable()) return;
        mOnClick.Raise();
    }

private:
    Event<> mOnClick;
};

class Button : public ButtonOf<Selectable> {
    PM_COMPONENT(Button)
public:
    Button() = default;
};

}  // namespace pm
