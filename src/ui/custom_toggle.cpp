/*
 * Each Initialize form replaces only its own callback list, so a toggle set up through both keeps
 * both actions, and a pointer click runs the one with data before the plain one.
 */
#include "ui/custom_toggle.h"

namespace pm {

void CustomToggle::Initialize(class UIManager* manager, SelectAction onSelect, bool active) {
    Object().SetActive(active);
    UIManager = manager;
    mOnSelect.Clear();
    if (onSelect) mOnSelect.Subscribe(Id(), std::move(onSelect));
}

void CustomToggle::Initialize(class UIManager* manager, SelectWithDataAction onSelectWithData, bool active) {
    Object().SetActive(active);
    UIManager = manager;
    mOnSelectWithData.Clear();
    if (onSelectWithData) mOnSelectWithData.Subscribe(Id(), std::move(onSelectWithData));
}

void CustomToggle::OnPointerClick(PointerEventData* data) {
    if (!IsInteractable()) return;
    if (data) {
        ToggleOf::OnPointerClick(data);
        mOnSelectWithData.Raise(data);
    }
    // Also reached with null data, when the callbacks run without a flip.
    mOnSelect.Raise();
}

}  // namespace pm
