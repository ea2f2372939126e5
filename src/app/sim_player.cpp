#include "app/sim_player.h"

#include <array>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole_manager.h"
#include "platform/log.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

void SimPlayer::BeforeFrame() {
    if (!mFingerDown) return;
    mApp.Input().OnPointerUp(0, mFingerAt);
    mFingerDown = false;
}

void SimPlayer::Tap(Vec2 viewport) {
    if (mFingerDown) mApp.Input().OnPointerUp(0, mFingerAt);  // two taps in one frame: one each
    mFingerAt = mApp.Screen().ViewportToPixels(viewport);
    mApp.Input().OnPointerDown(0, mFingerAt);
    mFingerDown = true;
    ++mTaps;
}

void SimPlayer::PressPlay() {
    // Until the main menu is built, the simulator raises the start its button raises.
    if (GameManager* gm = mApp.Hub()) gm->StartGame();
}

int SimPlayer::PriceOf(IncrementalType type) const {
    GameManager* gm = mApp.Hub();
    if (!gm || !gm->IncrementalManager || !gm->PlayerManager) return -1;
    if (gm->IncrementalManager->IsMaxLevel(type)) return -1;
    if (type == IncrementalType::HoleAdd && gm->HoleManager && !gm->HoleManager->CanAddHole()) return -1;
    // The new galaxy comes with the galaxy manager; merges go through the merge button.
    if (type == IncrementalType::NewGalaxy || type == IncrementalType::Merge) return -1;
    return gm->IncrementalManager->NeededMoney(type);
}

bool SimPlayer::Buy(IncrementalType type) {
    // Until the upgrade panel is built: the button's own steps — check, pay, upgrade.
    const int price = PriceOf(type);
    GameManager* gm = mApp.Hub();
    if (price < 0 || !gm->PlayerManager->CanPurchase(price)) return false;
    gm->PlayerManager->CoinCountUpdated(-price);
    gm->IncrementalManager->UpgradeIncremental(type);
    return true;
}

int SimPlayer::MergePrice() const {
    GameManager* gm = mApp.Hub();
    if (!gm || !gm->HoleManager || !gm->IncrementalManager || !gm->PlayerManager) return -1;
    if (gm->HoleManager->GetMergeLevel() == -1) return -1;
    return gm->IncrementalManager->NeededMoney(IncrementalType::Merge);
}

bool SimPlayer::Merge() {
    const int price = MergePrice();
    GameManager* gm = mApp.Hub();
    if (price < 0 || !gm->PlayerManager->CanPurchase(price)) return false;
    gm->PlayerManager->CoinCountUpdated(-price);
    gm->HoleManager->HolesMerged();
    gm->IncrementalManager->UpgradeIncremental(IncrementalType::Merge);
    return true;
}

void SimPlayer::SetSound(bool on) {
    GameManager* gm = mApp.Hub();
    if (gm && gm->SoundManager && gm->SoundManager->IsSoundOn != on) gm->SoundManager->ToggleSound();
}

void SimPlayer::SetVibration(bool on) {
    GameManager* gm = mApp.Hub();
    if (gm && gm->VibrationsManager && gm->VibrationsManager->IsVibrationOn != on) {
        gm->VibrationsManager->ToggleVibration();
    }
}

int SimPlayer::Coins() const {
    GameManager* gm = mApp.Hub();
    return gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
}

void GreedyBot::Think() {
    // The upgrades a player buys from the panel; the cheapest affordable one wins.
    constexpr std::array<IncrementalType, 4> kChoices = {IncrementalType::HoleAdd, IncrementalType::Income,
                                                         IncrementalType::DropSpeed, IncrementalType::NewGalaxy};
    int bestPrice = -1;
    IncrementalType best = IncrementalType::HoleAdd;
    for (IncrementalType type : kChoices) {
        int price = mPlayer.PriceOf(type);
        if (price < 0 || price > mPlayer.Coins()) continue;
        if (bestPrice < 0 || price < bestPrice) {
            bestPrice = price;
            best = type;
        }
    }
    // A merge is one more choice, with its own button.
    const int merge = mPlayer.MergePrice();
    if (merge >= 0 && merge <= mPlayer.Coins() && (bestPrice < 0 || merge <= bestPrice)) {
        mPlayer.Merge();
        return;
    }
    if (bestPrice >= 0) mPlayer.Buy(best);
}

}  // namespace pm
