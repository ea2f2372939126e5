// FieldLabelArea: keeps the field's world labels (hole levels, picture levels, money popups)
// in the band of screen the interface leaves to the field: below the HUD's top bar, above the
// upgrade row, below the main menu's title, and always above the banner. It sets the main
// camera's label viewport every frame from the laid-out rectangles; an element counts only
// while its panel shows, so a hidden panel gives its room back to the field.
#pragma once

#include <vector>

#include "platform/world/component.h"

namespace pm {

class RectTransform;
class UIPanel;
struct ScreenInfo;
struct UiRect;

class FieldLabelArea final : public Component {
    PM_COMPONENT(FieldLabelArea)
public:
    // An interface element the labels keep clear of while its panel shows.
    struct Edge {
        UIPanel* panel = nullptr;
        RectTransform* element = nullptr;
        bool fromTop = true;  // hangs from the top: labels stay below it; else above it
    };

    // Set in the scene.
    RectTransform* ContentArea = nullptr;  // the safe area above the banner: the outer bounds
    std::vector<Edge> Edges;

    // The band for `screen` now, in viewport units (0..1, bottom-left origin).
    UiRect Band(const ScreenInfo& screen) const;

protected:
    void LateUpdate() override;
};

}  // namespace pm
