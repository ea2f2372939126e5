// PlayInvitation: a soft halo that swells out from behind the menu's play button and fades,
// over and over, so the first screen moves and points at the one thing to touch. Look only: it
// sits on its own image (transparent at rest) and never touches the button or its label.
#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

class Image;
class RectTransform;

class PlayInvitation final : public Component {
    PM_COMPONENT(PlayInvitation)
public:
    float PeriodSeconds = 1.8f;  // real seconds from one swell to the next
    float Margin = 64;           // canvas units the halo reaches past the button's edges
    float PeakAlpha = 0.6f;      // opacity at its brightest, a quarter of the way out

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show(float swell);  // 0..1 of a swell; 1 = gone
    Image* mHalo = nullptr;
    RectTransform* mRect = nullptr;
    Vec2 mRestSize;
    float mAge = 0;
    bool mStarted = false;
};

}  // namespace pm
