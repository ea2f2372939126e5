/*
 * Gives each booster its type and, for three of them, an action at claim time. Each Initialize
 * sets the type and then runs the shared BoosterBase set-up. The golden fish, all-holes and
 * extra-hole boosters pass their work to the level or the hole manager and then broadcast a
 * message. The extra hole also swaps the usual offer trigger for hole manager events.
 */
#include "boosters/boosters.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/base/log.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

void Broadcast(GameManager* gm, const char* message) {
    if (gm && gm->UIManager) gm->UIManager->ShowBroadcastMessageTo(message, MessageAnimation::Pop);
}

}  // namespace

void BoosterSpeedUp::Initialize(GameManager* gameManager) {
    // Set before the base call so that the shared set-up already runs with the right type,
    // whatever value the field held.
    BoosterType = BoosterType::SpeedUp;
    BoosterBase::Initialize(gameManager);
}

void BoosterIncome::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::Income;
    BoosterBase::Initialize(gameManager);
}

void BoosterGoldenFish::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::GoldenFish;
    BoosterBase::Initialize(gameManager);
}

void BoosterGoldenFish::Activate() {
    GameManager* gm = GetGameManager();
    // A missing manager, level or template leaves content null, which ends in the error branch
    // below.
    Level* level = gm && gm->LevelManager ? gm->LevelManager->GetActivatedLevel() : nullptr;
    LevelContent* content = level ? level->TemplateLevel.Get() : nullptr;
    // The fish swims on the second production line; a level without one has no fish to give.
    if (content && content->pixelsObjectCreat.size() > 1 && content->pixelsObjectCreat[1]) {
        content->pixelsObjectCreat[1]->CreatePixelObject(true);
    } else {
        LogError("BoosterGoldenFish: the active level has no second spawner; no golden fish made");
    }
    Broadcast(gm, Constants::GOLDEN_FIST_BOOSTER_FEEDBACK);
}

void BoosterAllHole::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::AllHole;
    BoosterBase::Initialize(gameManager);
}

void BoosterAllHole::Activate() {
    GameManager* gm = GetGameManager();
    if (gm && gm->HoleManager) gm->HoleManager->UpgradeAllHoles();
    Broadcast(gm, Constants::ALL_HOLE_UPGRADE_BOOSTER_FEEDBACK);
}

void BoosterExtraHole::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::ExtraHole;
    BoosterBase::Initialize(gameManager);
    // Offered by merges, not by the progress count.
    if (gameManager && gameManager->IncrementalManager) {
        // Has to follow the base Initialize, because it takes back a subscription made for the
        // BoosterBase part. The cast names that same receiver and matches the class of the method
        // pointer.
        gameManager->IncrementalManager->OnIncrementalUpgraded.Unsubscribe(static_cast<BoosterBase*>(this),
                                                                           &BoosterBase::OnIncrementalUpgraded);
    }
    if (gameManager && gameManager->HoleManager) {
        gameManager->HoleManager->OnHolesMerged.Subscribe(this, &BoosterExtraHole::OnHolesMerged);
        gameManager->HoleManager->OnExtraHoleOfferWanted.Subscribe(this, &BoosterExtraHole::OnExtraHoleOfferWanted);
        // Remembered weakly for OnDestroy, which skips the unsubscribing when the hole manager is
        // already gone.
        mHoles = gameManager->HoleManager;
    }
}

void BoosterExtraHole::OnDestroy() {
    // The base clean-up still has to run, as this override replaces it.
    BoosterBase::OnDestroy();
    if (HoleManager* holes = mHoles.Get()) {
        holes->OnHolesMerged.Unsubscribe(this, &BoosterExtraHole::OnHolesMerged);
        holes->OnExtraHoleOfferWanted.Unsubscribe(this, &BoosterExtraHole::OnExtraHoleOfferWanted);
    }
}

void BoosterExtraHole::Activate() {
    GameManager* gm = GetGameManager();
    if (gm && gm->HoleManager) gm->HoleManager->BoosterExtraHolePurchased();
    Broadcast(gm, Constants::EXTRA_HOLE_BOOSTER_FEEDBACK);
}

void BoosterExtraHole::OnHolesMerged(bool isNewLevel) {
    if (isNewLevel) {
        // A new hole level opens the offer and leaves the count below unchecked.
        ShowBoosterPanel();
        return;
    }
    HoleManager* holes = mHoles.Get();
    // After an ordinary merge, a count of 4 or more withdraws the button; with 3 it is left as it
    // is.
    if (holes && holes->GetLastLevelHoleCount() >= 4) HideButton();
}

void BoosterPower::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::Power;
    BoosterBase::Initialize(gameManager);
}

void BoosterFever::Initialize(GameManager* gameManager) {
    BoosterType = BoosterType::Fever;
    BoosterBase::Initialize(gameManager);
}

void BoosterAutoTap::Initialize(GameManager* gameManager) {
    // Has to agree with the booster's place in BoosterManager::Boosters, where entry i belongs to
    // type i, so this one sits at index 7.
    BoosterType = BoosterType::AutoTap;
    BoosterBase::Initialize(gameManager);
}

}  // namespace pm
