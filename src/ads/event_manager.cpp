/*
 * Turns game happenings into analytics events. The typed methods build a parameter list, and Send
 * adds the current level and passes it to the world's AnalyticsService, or drops it when there is
 * none. Initialize subscribes to the hub's OnStartGame, which starts a repeating timer for the
 * play transaction and clicker reports. Levels, balances and totals are read from the hub's
 * managers at the moment of sending, with zero in place of an absent manager.
 */
#include "ads/event_manager.h"

#include "ads/custom_event_constants.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "levels/level_manager.h"
#include "platform/services/analytics_service.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

using E = CustomEventConstants;
using P = CustomEventParams;

void EventManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    // With a null hub there is no start signal, so the periodic reports don't begin by themselves;
    // the other events can still be sent, with level 0.
    if (gameManager) gameManager->OnStartGame.Subscribe(this, &EventManager::OnStartGame);
}

void EventManager::OnDestroy() {
    // The timer's callback captures this and must not outlive the component.
    mTweenEarningTimer.Kill();
    // The hub is held weakly because it may be destroyed first, in which case there is nothing
    // left to unsubscribe from.
    if (GameManager* hub = mHub.Get()) hub->OnStartGame.Unsubscribe(this, &EventManager::OnStartGame);
}

void EventManager::OnStartGame() { StartEarningTimer(); }

AnalyticsService* EventManager::Analytics() const { return GetWorld().GetServices().analytics; }

int EventManager::GetLevel() const {
    GameManager* hub = mHub.Get();
    return hub && hub->LevelManager ? hub->LevelManager->CurrentHoleDataNumber : 0;
}

// The map level is the level of the NewGalaxy upgrade, a different number from the one GetLevel
// reads off the level manager.
int EventManager::GetMapLevel() const {
    GameManager* hub = mHub.Get();
    return hub && hub->IncrementalManager ? hub->IncrementalManager->GetIncrementalLevel(IncrementalType::NewGalaxy)
                                          : 0;
}

void EventManager::Send(const char* name, const EventParams& params) {
    if (AnalyticsService* analytics = Analytics()) analytics->Event(name, GetLevel(), params);
}

void EventManager::SendNewAreaUnlockEvent(int newMapLevel) { Send(E::AREA_UNLOCKED, {{P::LEVEL, newMapLevel}}); }

// Shared by the tapped and claimed events, so both carry the same four parameters and differ only
// in name.
void EventManager::SendIncrementalEvent(const char* name, IncrementalType type, int level, int price) {
    Send(name,
         {{P::MAP_LEVEL, GetMapLevel()}, {P::TYPE, IncrementalTypeName(type)}, {P::LEVEL, level}, {P::PRICE, price}});
}

void EventManager::SendIncrementalButtonTappedEvent(IncrementalType type, int level, int price) {
    SendIncrementalEvent(E::INCREMENTAL_BUTTON_TAPPED, type, level, price);
}

void EventManager::SendIncrementalClaimedEvent(IncrementalType type, int level, int price) {
    SendIncrementalEvent(E::INCREMENTAL_CLAIMED, type, level, price);
}

// Like SendIncrementalEvent, but the type is a booster's name; all the booster events below go
// through here.
void EventManager::SendBoosterEvent(const char* name, BoosterType type, int level, int price) {
    Send(name, {{P::MAP_LEVEL, GetMapLevel()}, {P::TYPE, BoosterTypeName(type)}, {P::LEVEL, level}, {P::PRICE, price}});
}

void EventManager::SendBoosterPopupOpenedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_POPUP_OPENED, type, level, price);
}
void EventManager::SendBoosterPopupClaimButtonTappedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_POPUP_CLAIM_BUTTON_TAPPED, type, level, price);
}
void EventManager::SendBoosterPopupClaimedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_POPUP_CLAIMED, type, level, price);
}
void EventManager::SendBoosterPopupNoThanksButtonTappedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_POPUP_NO_THANKS_BUTTON_TAPPED, type, level, price);
}
void EventManager::SendBoosterButtonTappedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_BUTTON_TAPPED, type, level, price);
}
void EventManager::SendBoosterButtonClaimedEvent(BoosterType type, int level, int price) {
    SendBoosterEvent(E::BOOSTER_BUTTON_CLAIMED, type, level, price);
}

void EventManager::SendMoneyTransaction(int amount, std::string_view source) {
    AnalyticsService* analytics = Analytics();
    if (!analytics) return;
    GameManager* hub = mHub.Get();
    // The balance is the one held at this moment, so whether it includes the amount depends on
    // whether the caller has already changed the coins.
    const int balance = hub && hub->PlayerManager ? hub->PlayerManager->GetTotalCoinCount() : 0;
    analytics->Transaction(TransactionTypeName(TransactionTypes::Money), GetLevel(), amount, balance, source);
}

void EventManager::StartEarningTimer() {
    // Starting the game again while the timer runs keeps the current period instead of adding a
    // second timer.
    if (mTweenEarningTimer.IsActive()) return;
    mTweenEarningTimer = GetWorld()
                             .Tweens()
                             .DelayedCall(static_cast<float>(Constants::EVENT_TIMER),
                                          [this] {
                                              SendRoutineEvents();
                                              // Finished: the next period starts from here.
                                              mTweenEarningTimer = TweenHandle();
                                              // Relies on the handle having just been cleared: if
                                              // the tween still counted as active inside its own
                                              // callback, the check at the top would return and
                                              // the reports would stop after one period.
                                              StartEarningTimer();
                                          })
                             .SetTarget(Id());
}

void EventManager::SendRoutineEvents() {
    SendPlayTransactionEvent();
    SendClickerEvent();
}

void EventManager::SendPlayTransactionEvent() {
    GameManager* hub = mHub.Get();
    PlayerManager* player = hub ? hub->PlayerManager : nullptr;
    // Without a player manager the event still goes out, with zeros for the three money values.
    Send(E::PLAY_TRANSACTION, {{P::MAP_LEVEL, GetMapLevel()},
                               {P::TOTAL_EARN, player ? player->GetTotalEarnings() : 0.0},
                               {P::TOTAL_SPEND, player ? player->GetTotalSpends() : 0.0},
                               {P::CURRENT_MONEY, player ? player->GetTotalCoinCount() : 0}});
}

void EventManager::SendClickerEvent() {
    Send(E::CLICKER, {{P::MAP_LEVEL, GetMapLevel()}, {P::COUNT, mClickerCount}});
    // Reset after sending, so the count covers one period: 30 taps and then 12 are reported as 30
    // and 12, not 30 and 42. The reset happens even when there is no analytics service.
    ResetClickerCount();
}

}  // namespace pm
