// SafeAreaFitter: keeps its RectTransform on the screen's safe area.
//
// Put it on a full-screen container directly under the Canvas; children anchored to the
// container's top then stay below a notch, and children anchored to its bottom stay above the
// home indicator and the banner strip. The anchors are refreshed every frame the screen or the
// strip changed (rotation, window resize, a banner's room reserved).
#pragma once

#include "platform/ui/ui_rect.h"
#include "platform/world/component.h"

namespace pm {

class SafeAreaFitter final : public Component {
    PM_COMPONENT(SafeAreaFitter)
public:
    SafeAreaFitter() = default;

    // A strip along the screen's bottom edge kept free (a banner), in screen pixels from that
    // edge: children stay above the higher of it and the safe area's bottom. Pixels, not canvas
    // units, because a banner keeps its pixel height when the window is resized. Default 0;
    // negative values count as 0.
    float BottomStrip() const { return mBottomStrip; }
    void SetBottomStrip(float pixels);

    // Sets the anchors now (also done on enable and whenever the screen changes).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void Update() override;

private:
    float mBottomStrip = 0;
    // What the anchors were last fitted to, to skip the work on a steady screen.
    int mFittedWidth = -1, mFittedHeight = -1;
    UiRect mFittedSafeArea;
    float mFittedStrip = -1;
};

}  // namespace pm
