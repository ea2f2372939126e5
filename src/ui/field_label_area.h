// FieldLabelArea: keeps the field's world labels (hole levels, picture levels, money popups)
// in the band of screen between the HUD's top bar and the upgrade row, so none runs under or
// over a control. It sets the main camera's label viewport every frame from the laid-out
// rectangles; a panel that is hidden gives its room back to the field.
#pragma once

#include "platform/world/component.h"

namespace pm {

class RectTransform;
class UIPanel;
struct ScreenInfo;
struct UiRect;

class FieldLabelArea final : public Component {
    PM_COMPONENT(FieldLabelArea)
public:
    // Set in the scene; any may be null.
    RectTransform* ContentArea = nullptr;  // the safe area above the banner: the outer bounds
    UIPanel* Hud = nullptr;
    RectTransform* HudBar = nullptr;  // the labels stay below its bottom edge while the HUD shows
    UIPanel* Upgrades = nullptr;
    RectTransform* UpgradeRow = nullptr;  // and above its top edge while the upgrade panel shows

    // The band for `screen` now, in viewport units (0..1, bottom-left origin).
    UiRect Band(const ScreenInfo& screen) const;

protected:
    void LateUpdate() override;
};

}  // namespace pm
