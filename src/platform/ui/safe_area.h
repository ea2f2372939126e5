// SafeAreaFitter: keeps its RectTransform on the screen's safe area.
//
// Put it on a full-screen container directly under the Canvas; children anchored to the
// container's top then stay below a notch, and children anchored to its bottom stay above the
// home indicator and the banner strip. The anchors are refreshed every frame the screen or the
// inset changed (rotation, window resize, a banner shown or hidden).
#pragma once

#include "platform/ui/ui_rect.h"
#include "platform/world/component.h"

namespace pm {

class SafeAreaFitter final : public Component {
    PM_COMPONENT(SafeAreaFitter)
public:
    SafeAreaFitter() = default;

    // Extra room kept free above the safe area's bottom edge, in canvas units (a banner's
    // height). Default 0; negative values count as 0.
    float BottomInset() const { return mBottomInset; }
    void SetBottomInset(float canvasUnits);

    // Sets the anchors now (also done on enable and whenever the screen changes).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void Update() override;

private:
    float mBottomInset = 0;
    // What the anchors were last fitted to, to skip the work on a steady screen.
    int mFittedWidth = -1, mFittedHeight = -1;
    UiRect mFittedSafeArea;
    float mFittedInset = -1;
};

}  // namespace pm
