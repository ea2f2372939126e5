/*
 * Picks a control's tint from its state and writes it to the target image.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"

namespace pm {

bool SelectableState::IsInteractableAt(const GameObject& object) const {
    return interactable && CanvasGroup::InteractableAt(object);
}

void SelectableState::ApplyTint(bool interactableNow) const {
    Image* image = targetGraphic.Get();
    if (!image) return;
    // Disabled wins over pressed, even while a press is held.
    Color c = !interactableNow ? colors.disabledColor : pressed ? colors.pressedColor : colors.normalColor;
    float k = colors.colorMultiplier;
    // Alpha is scaled too.
    image->SetTintColor({c.r * k, c.g * k, c.b * k, c.a * k});
}

}  // namespace pm
