// EventManager: the game's own events for the publisher's analytics: the upgrade and booster
// funnels (offer opened, button tapped, claimed), every coin payment as a money transaction,
// and every 120 seconds of play an economy snapshot ("play_transaction") and the number of
// speed-up taps since the last one ("clicker").
//
//   gm->EventManager->SendIncrementalClaimedEvent(IncrementalType::HoleAdd, level, price);
//   gm->EventManager->SendMoneyTransaction(-price, "Incremental_HoleAdd");
//
// Every event carries the progress count (LevelManager::CurrentHoleDataNumber) as its level,
// and "map_level" is the number of galaxies opened. Without an analytics service (a test scene)
// nothing is sent.
#pragma once

#include <string>
#include <string_view>

#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/services/event_log.h"
#include "upgrades/incremental_type.h"

namespace pm {

class AnalyticsService;

class EventManager final : public CustomBehaviour {
    PM_COMPONENT(EventManager)
public:
    // Start-up step 2: the routine timer starts with play.
    void Initialize(GameManager* gameManager) override;

    void SendNewAreaUnlockEvent(int newMapLevel);
    void SendIncrementalButtonTappedEvent(IncrementalType type, int level, int price);
    void SendIncrementalClaimedEvent(IncrementalType type, int level, int price);
    // Booster funnel: `level` is the booster's level before the claim, `price` as announced
    // (0 free, -1 a rewarded video, else coins).
    void SendBoosterPopupOpenedEvent(BoosterType type, int level, int price);
    void SendBoosterPopupClaimButtonTappedEvent(BoosterType type, int level, int price);
    void SendBoosterPopupClaimedEvent(BoosterType type, int level, int price);
    void SendBoosterPopupNoThanksButtonTappedEvent(BoosterType type, int level, int price);
    void SendBoosterButtonTappedEvent(BoosterType type, int level, int price);
    void SendBoosterButtonClaimedEvent(BoosterType type, int level, int price);
    // After the coins changed: `amount` is negative for a payment, the balance is read now.
    // `source` is Constants::INCREMENTAL or Constants::BOOSTER followed by the type's name.
    void SendMoneyTransaction(int amount, std::string_view source);

    // One speed-up request of the pixel objects (a tap, or a booster that speeds them).
    void UpdateClickerCount() { ++mClickerCount; }
    void ResetClickerCount() { mClickerCount = 0; }
    int ClickerCount() const { return mClickerCount; }

    // Every EVENT_TIMER seconds of game time (standing still while paused): SendRoutineEvents.
    void StartEarningTimer();
    void SendRoutineEvents();  // "play_transaction", then "clicker" (which resets the count)
    void SendPlayTransactionEvent();
    void SendClickerEvent();

    int GetLevel() const;     // the progress count
    int GetMapLevel() const;  // galaxies opened

    const TweenHandle& EarningTimer() const { return mTweenEarningTimer; }

protected:
    void OnDestroy() override;

private:
    void OnStartGame();
    AnalyticsService* Analytics() const;
    void SendIncrementalEvent(const char* name, IncrementalType type, int level, int price);
    void SendBoosterEvent(const char* name, BoosterType type, int level, int price);
    void Send(const char* name, const EventParams& params);

    TweenHandle mTweenEarningTimer;
    int mClickerCount = 0;
    Weak<GameManager> mHub;
};

}  // namespace pm
