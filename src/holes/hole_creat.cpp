/*
 * Clones the hole template and passes each copy to the hole manager, which handles placement,
 * merging and the saved list from then on. Start-up hooks the event handlers first, then replays
 * the stored records through AddHole and LoadHoles, with one save and one layout pass at the end.
 * Later purchases take the single-hole path, where the manager's AddHole saves and lays out at
 * once.
 */
#include "holes/hole_creat.h"

#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "levels/level_manager.h"
#include "platform/base/log.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

void HoleCreat::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (MissingManagers(gameManager)) return;
    // A second Initialize call must not register the same handlers twice.
    if (!mSubscribed) {
        if (gameManager->IncrementalManager) {
            gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &HoleCreat::OnIncrementalUpgraded);
        }
        if (gameManager->HoleManager) {
            gameManager->HoleManager->OnBoosterExtraHolePurchased.Subscribe(this,
                                                                            &HoleCreat::OnBoosterExtraHolePurchased);
        }
        // Weak references let OnDestroy unsubscribe from the very objects used here and skip those
        // already gone.
        mSubscribedIncremental = gameManager->IncrementalManager;
        mSubscribedHoles = gameManager->HoleManager;
        mSubscribed = true;
    }
    if (gameManager->PlayerManager) HoleDatas = gameManager->PlayerManager->GetHoleDatas();
    LoadStartHoles();
}

void HoleCreat::LoadStartHoles() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::HoleManager)) return;
    // The manager builds a fresh list while holes load; keep the saved one as it was read, less
    // what the field cannot hold.
    const std::vector<HoleData> saved =
        gm->HoleManager->LoadableHoleRecords(HoleDatas ? *HoleDatas : std::vector<HoleData>{});
    for (const HoleData& record : saved) {
        if (Hole* hole = AddHole(record.Level)) gm->HoleManager->LoadHoles(hole);
    }
    // LoadHoles neither saves nor places, so both happen once, after the whole batch. What is
    // saved is the manager's rebuilt list, so dropped records leave the save here.
    if (gm->PlayerManager) gm->PlayerManager->UpdateHoleDatas(gm->HoleManager->HoleDatas);
    gm->HoleManager->RepositionHoles();
}

Transform* HoleCreat::ParentObjectForInstatiniate() {
    if (Transform* parent = mParentObjectForInstatiniate.Get()) return parent;
    GameManager* gm = GetGameManager();
    if (gm && gm->LevelManager) mParentObjectForInstatiniate = gm->LevelManager->ParentObjectForInstatiniate();
    return mParentObjectForInstatiniate.Get();
}

// Sets level and size on the copy before Initialize runs. The result is null without a template,
// and the caller still has to hand the hole to the manager.
Hole* HoleCreat::AddHole(int level) {
    if (!HoleObject) {
        LogError("HoleCreat has no hole template");
        return nullptr;
    }
    GameObject& copy = GetWorld().Instantiate(HoleObject->Object(), ParentObjectForInstatiniate());
    Hole* hole = copy.GetComponent<Hole>();
    hole->UpdateLevel(level);
    hole->UpdateHoleSize();
    ActivedHoleList.emplace_back(hole);
    hole->Initialize(GetGameManager());
    if (CreatedHoleSize >= 0) hole->Started = true;
    return hole;
}

void HoleCreat::HoleCreating() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::HoleManager)) return;
    if (Hole* hole = AddHole(1)) gm->HoleManager->AddHole(hole);
}

void HoleCreat::OnIncrementalUpgraded(IncrementalType type) {
    // Other upgrade types are ignored, including the Merge that the extra-hole handler reports.
    if (type == IncrementalType::HoleAdd) HoleCreating();
}

void HoleCreat::OnBoosterExtraHolePurchased() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::HoleManager)) return;
    // LastMergeLevel is the level of the holes that went into the merge, so one more is the level
    // that came out: after merging level 2 holes this makes a level 3 hole.
    int level = gm->HoleManager->LastMergeLevel + 1;
    LogInfoF("Doubled level %d", level);
    if (Hole* hole = AddHole(level)) gm->HoleManager->AddHole(hole);
    if (gm->IncrementalManager) gm->IncrementalManager->IncrementalUpgraded(IncrementalType::Merge);
}

void HoleCreat::OnDestroy() {
    if (IncrementalManager* im = mSubscribedIncremental.Get()) {
        im->OnIncrementalUpgraded.Unsubscribe(this, &HoleCreat::OnIncrementalUpgraded);
    }
    if (HoleManager* hm = mSubscribedHoles.Get()) {
        hm->OnBoosterExtraHolePurchased.Unsubscribe(this, &HoleCreat::OnBoosterExtraHolePurchased);
    }
    mSubscribed = false;
}

}  // namespace pm
