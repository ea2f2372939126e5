// BoosterTimer: the countdown badge of a running timed booster on the HUD. Its own image's fill
// runs from 1 down to 0 over the booster's duration (game time: it stands still while paused)
// and TimerText shows the whole seconds left ("30" during the first second, "0" at the end).
#pragma once

#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/world/weak.h"

namespace pm {

class BoosterManager;

class BoosterTimer final : public CustomBehaviour {
    PM_COMPONENT(BoosterTimer)
public:
    pm::BoosterType BoosterType = pm::BoosterType::SpeedUp;  // scene setting
    TextLabel* TimerText = nullptr;

    // Hides the badge and follows its booster's start and end.
    void Initialize(GameManager* gameManager) override;
    void OnActive(float time);
    void OnDeactive();

protected:
    void OnDestroy() override;

private:
    TweenHandle mFillTween;
    Weak<BoosterManager> mBoosters;
};

}  // namespace pm
