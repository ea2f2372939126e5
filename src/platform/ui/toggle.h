// Toggle: an on/off control; a click while interactable flips it and raises OnValueChanged.
//
// An optional graphic (a check mark) is enabled exactly while the toggle is on. See
// selectable.h for how a game control derives from it.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/world/event.h"

namespace pm {

// Toggle behaviour on top of any SelectableOf<...>; Toggle is ToggleOf<Selectable>.
template <class SelectableBase>
class ToggleOf : public SelectableBase {
public:
    ToggleOf() = default;

    // Default on.
    bool IsOn() const { return mIsOn; }
    // Raises OnValueChanged(isOn) when the value changes.
    void SetIsOn(bool isOn) {
        if (isOn == mIsOn) return;
        SetIsOnWithoutNotify(isOn);
        mOnValueChanged.Raise(mIsOn);
    }
    // Sets the value (and the graphic) without raising OnValueChanged: for restoring settings.
    void SetIsOnWithoutNotify(bool isOn) {
        mIsOn = isOn;
        RefreshGraphic();
    }
    // Listeners of the control; a copy starts with none.
    Event<bool>& OnValueChanged() { return mOnValueChanged; }

    // Shown while on, hidden while off, or null.
    Image* Graphic() const { return mGraphic.Get(); }
    void SetGraphic(Image* graphic) {
        mGraphic = Weak<Image>(graphic);
        RefreshGraphic();
    }

    // Flips the value when active, enabled and interactable.
    void OnPointerClick(PointerEventData* data) override {
        SelectableBase::OnPointerClick(data);
        if (!this->IsActiveAndEnabled() || !this->IsInteractable()) return;
        SetIsOn(!mIsOn);
    }

    void RemapReferences(const CloneMap& map) override {
        SelectableBase::RemapReferences(map);
        map.Remap(mGraphic);
    }

private:
    void RefreshGraphic() {
        if (Image* g = mGraphic.Get()) g->SetEnabled(mIsOn);
    }

    bool mIsOn = true;
    Weak<Image> mGraphic;
    Event<bool> mOnValueChanged;
};

class Toggle : public ToggleOf<Selectable> {
    PM_COMPONENT(Toggle)
public:
    Toggle() = default;
};

}  // namespace pm
