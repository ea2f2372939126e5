/*
 * Runs one booster from claim to end and decides when its offer and HUD button appear. A claim
 * goes through CanActivate, which starts the tween timer if the booster has one, raises OnActive
 * and then marks it running; the timer or an outside call ends it through Deactivate. Upgrades and
 * the start of play arrive as events and are checked against OfferLevels, which must be filled
 * before the button can show.
 */
#include "boosters/booster_base.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "levels/level_manager.h"
#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/world/world.h"
#include "ui/hud_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

HudPanel* Hud(GameManager* gm) {
    if (!gm || !gm->UIManager) return nullptr;
    return static_cast<HudPanel*>(gm->UIManager->GetPanel(Panels::Hud));
}

// Needs the offer panels to follow Panels::SpeedUpBooster in BoosterType order: a type with value
// 2 maps to SpeedUpBooster + 2.
Panels OfferPanelOf(BoosterType type) {
    return static_cast<Panels>(static_cast<int>(Panels::SpeedUpBooster) + static_cast<int>(type));
}

}  // namespace

void BoosterBase::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (!gameManager) return;
    if (gameManager->IncrementalManager) {
        gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &BoosterBase::OnIncrementalUpgraded);
        mSubscribedUpgrades = gameManager->IncrementalManager;
    }
    gameManager->OnStartGame.Subscribe(this, &BoosterBase::OnStartGame);
    mSubscribedHub = gameManager;
}

void BoosterBase::OnDestroy() {
    // The weak references are empty if the upgrade manager or hub was destroyed first; that
    // unsubscription is then skipped.
    if (auto* upgrades = static_cast<IncrementalManager*>(mSubscribedUpgrades.Get())) {
        upgrades->OnIncrementalUpgraded.Unsubscribe(this, &BoosterBase::OnIncrementalUpgraded);
    }
    if (GameManager* gm = mSubscribedHub.Get()) gm->OnStartGame.Unsubscribe(this, &BoosterBase::OnStartGame);
}

bool BoosterBase::CanActivate() {
    if (HasTimer) {
        if (!StartTimer()) return false;
        LogInfoF("%s Booster Start", std::string(BoosterTypeName(BoosterType)).c_str());
        OnActive.Raise(Duration);
    } else {
        OnActive.Raise(0.0f);
    }
    // Set after OnActive, so on a first claim its listeners still get 1 from the base GetValue.
    mIsRunning = true;
    Activate();
    return true;
}

bool BoosterBase::StartTimer() {
    if (mTimerTween.IsActive()) return false;
    mTimerStartedAt = GetWorld().GetTime().time;
    mTimerTween = GetWorld().Tweens().DelayedCall(Duration, [this] { Deactivate(); });
    mTimerTween.SetTarget(Id());  // dies with the booster
    return true;
}

void BoosterBase::Deactivate() {
    LogInfoF("%s Booster End", std::string(BoosterTypeName(BoosterType)).c_str());
    // The timer is cleared before the event, so listeners read 0 from RemainingSeconds, while
    // mIsRunning stays true until they have returned.
    mTimerTween.Kill();
    mTimerTween = {};
    OnDeactive.Raise();
    mIsRunning = false;
}

float BoosterBase::RemainingSeconds() const {
    if (!mTimerTween.IsActive()) return 0.0f;
    // With Duration 30, a start at 100 and the clock at 112.5, 17.5 seconds are left.
    const float left = Duration - static_cast<float>(GetWorld().GetTime().time - mTimerStartedAt);
    return std::max(0.0f, left);
}

int BoosterBase::UniqueProgressCount() const {
    GameManager* gm = GetGameManager();
    return gm && gm->LevelManager ? gm->LevelManager->GetUniqueHoleDataNumber() : 0;
}

void BoosterBase::OnIncrementalUpgraded(IncrementalType type) {
    if (type != IncrementalType::HoleAdd && type != IncrementalType::Merge) return;
    // Matches exact counts only: with OfferLevels {3, 6}, a count of 4 opens nothing, and another
    // such upgrade that leaves the count at 3 opens the offer again.
    if (std::find(OfferLevels.begin(), OfferLevels.end(), UniqueProgressCount()) != OfferLevels.end()) {
        ShowBoosterPanel();
    }
}

void BoosterBase::ShowBoosterPanel() {
    GameManager* gm = GetGameManager();
    if (!gm || !gm->UIManager) return;
    if (UIPanel* panel = gm->UIManager->GetPanel(OfferPanelOf(BoosterType))) panel->ShowPanel();
}

void BoosterBase::ShowButton(bool fromInitialize) {
    if (fromInitialize && !HasTimer) return;
    PM_ASSERT(!OfferLevels.empty());
    if (OfferLevels.empty() || UniqueProgressCount() < OfferLevels.front()) return;
    if (HudPanel* hud = Hud(GetGameManager())) hud->ShowBoosterButton(BoosterType);
}

void BoosterBase::HideButton() {
    if (HudPanel* hud = Hud(GetGameManager())) hud->HideBoosterButton(BoosterType);
}

void BoosterBase::OnStartGame() { ShowButton(true); }

}  // namespace pm
