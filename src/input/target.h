// Target: the tap-on-time device in the 3D scene. A tap fires it: it announces its Multiplier
// through GameManager::TargetPressed, shakes the camera, vibrates, pauses its animation for 2 s
// and shows a reload icon that greys and whitens again. Taps count only after the start
// countdown and at most once per FireInterval.
//
// The model spins at SpinDegreesPerSecond times the animator's "Speed" (1 running, 0 paused).
#pragma once

#include "core/custom_behaviour.h"
#include "input/tap_on_time.h"
#include "platform/animation/tween.h"

namespace pm {

class Target final : public CustomBehaviour, public ITapOnTimeDevice {
    PM_COMPONENT(Target)
public:
    static constexpr float kPauseSeconds = 2.0f;  // game time the animation stands after a tap
    static constexpr float kReloadHalfSeconds = 1.0f;

    // --- Content ---
    float Multiplier = 2;
    float FireInterval = 2;
    GameObject* ReloadIcon = nullptr;  // a sprite (quad) with a MeshRenderer
    GameObject* Model = nullptr;       // spins while the animation runs; may be null
    float SpinDegreesPerSecond = 90;

    void SetMultiplier(float multiplier) { Multiplier = multiplier; }

    // Base start-up, the four game-flow handlers, the reload icon hidden.
    void Initialize(GameManager* gameManager) override;
    void Clicked() override;
    void ResumeAnimation();
    void ReloadAnimation();
    void DoColorWhiteAnimation();
    void DisableReloadIcon();

    void OnCountdownFinished() { mCountdownFinished = true; }
    void OnGameFinished() { mCountdownFinished = false; }
    void OnLevelCompleted() { mCountdownFinished = false; }
    void OnLevelFailed() { mCountdownFinished = false; }
    bool CountdownFinishedSeen() const { return mCountdownFinished; }

protected:
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    float mLastFireTime = 0;
    bool mCountdownFinished = false;
    bool mSubscribed = false;
    TweenHandle mResumeCall;
};

}  // namespace pm
