// BoosterBase: one booster of the game, the base of the eight booster kinds.
//
// A booster is claimed through BoosterManager::ActivateBooster, which calls CanActivate():
// a timed booster (HasTimer) starts its countdown and runs for Duration seconds of game time;
// one without a timer takes effect at once and counts as running until a galaxy change. Either
// way OnActive(time) announces the start (time = Duration for a timed booster, 0 otherwise)
// and OnDeactive() the end; holes, pixel objects, the HUD and the background listen.
//
//   BoosterBase* speed = hub->BoosterManager->GetBooster(BoosterType::SpeedUp);
//   speed->OnActive.Subscribe(this, &HoleManager::OnBoosterSpeedUpActive);
//
// The booster manager copies the remote settings (IsActive, Duration, EffectValue, OfferLevels)
// in whenever it announces the booster's values.
#pragma once

#include <vector>

#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class BoosterBase : public CustomBehaviour {
    PM_COMPONENT(BoosterBase)
public:
    pm::BoosterType BoosterType = pm::BoosterType::SpeedUp;  // set by each kind's Initialize
    bool IsActive = true;                                    // the remote switch
    bool HasTimer = false;                                   // scene setting
    float Duration = 30;                                     // seconds of game time
    std::vector<int> OfferLevels;                            // progress counts that open the offer
    float EffectValue = 3;                                   // multiplier or strength

    Event<float> OnActive;  // Duration for a timed booster, 0 otherwise
    Event<> OnDeactive;

    // Base start-up, then subscribes to upgrades (the offer trigger) and to the start of play.
    void Initialize(GameManager* gameManager) override;

    // Starts the booster; false (and nothing changes) when its timer already runs.
    virtual bool CanActivate();
    // The kind's own effect at activation; the base has none.
    virtual void Activate() {}
    // Ends the booster (also one that is not running): timer stopped unfired, OnDeactive raised.
    virtual void Deactivate();
    virtual bool IsRunning() const { return mIsRunning; }
    // Starts the countdown; false when one is already running.
    virtual bool StartTimer();
    // EffectValue while running, else 1.
    virtual float GetValue() const { return mIsRunning ? EffectValue : 1.0f; }
    // Opens the offer when an add-hole or merge upgrade brings the galaxy's progress count to
    // one of OfferLevels.
    virtual void OnIncrementalUpgraded(IncrementalType type);
    // Opens this booster's offer panel.
    virtual void ShowBoosterPanel();
    // Shows the HUD button once the progress count has reached OfferLevels[0]; at start-up
    // (fromInitialize) only for timed boosters.
    virtual void ShowButton(bool fromInitialize);
    virtual void HideButton();

    void OnStartGame();

    // Seconds left on the countdown; 0 when none runs.
    float RemainingSeconds() const;

protected:
    void OnDestroy() override;
    // The galaxy's progress count (0 without a level manager).
    int UniqueProgressCount() const;

    TweenHandle mTimerTween;
    bool mIsRunning = false;
    double mTimerStartedAt = 0;  // game time

private:
    Weak<GameManager> mSubscribedHub;
    Weak<Component> mSubscribedUpgrades;
};

}  // namespace pm
