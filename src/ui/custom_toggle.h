// CustomToggle: the game's on/off switch. A click while interactable flips it (the control's
// own handling, only for a real pointer event), then runs the select callbacks.
//
//   sound.Initialize(manager, [this] { OnToggleClickedSound(); }, /*active*/ true);
#pragma once

#include <functional>

#include "core/custom_behaviour.h"
#include "platform/ui/toggle.h"
#include "platform/world/event.h"

namespace pm {

class UIManager;

class CustomToggle : public ToggleOf<SelectableOf<CustomBehaviour>> {
    PM_COMPONENT(CustomToggle)
public:
    using CustomBehaviour::Initialize;
    using SelectAction = std::function<void()>;
    using SelectWithDataAction = std::function<void(PointerEventData*)>;

    class UIManager* UIManager = nullptr;

    // Sets the object active as `active` says, stores the manager and the action.
    virtual void Initialize(class UIManager* manager, SelectAction onSelect, bool active);
    virtual void Initialize(class UIManager* manager, SelectWithDataAction onSelectWithData, bool active);
    // The interactable flag only (no colour).
    virtual void SetInteraction(bool interactable) { SetInteractable(interactable); }

    void OnPointerClick(PointerEventData* data) override;

    Event<>& SelectCallbacks() { return mOnSelect; }
    Event<PointerEventData*>& SelectWithDataCallbacks() { return mOnSelectWithData; }

    TextLabel* Text() { return CachedText(); }
    TextLabel* ChildText() { return CachedTextInChildren(); }
    class Image* Image() {
        return CachedImage();
    }
    class Image* ChildImage() {
        return CachedImageInChildren();
    }

private:
    Event<> mOnSelect;
    Event<PointerEventData*> mOnSelectWithData;
};

}  // namespace pm
