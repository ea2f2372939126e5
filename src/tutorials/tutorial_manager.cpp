/*
 * Connects the tutorial steps to the game's events and holds the flags they share. Initialize
 * takes the flags before the first scan, because the steps read them through this object. Steps
 * change the flags in place and hand them back through UpdateTutorialData to be stored.
 */
#include "tutorials/tutorial_manager.h"

#include "core/game_manager.h"
#include "progress/player_data.h"
#include "progress/player_manager.h"
#include "tutorials/tutorial_record.h"
#include "upgrades/incremental_manager.h"

namespace pm {

void TutorialManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (gameManager && gameManager->PlayerManager) TutorialData = &gameManager->PlayerManager->GetTutorialDatas();
    for (TutorialRecord* record : tutorialRecords) {
        if (record) record->Initialize(gameManager);
    }
    if (gameManager) {
        // ChooseOneRecord also has a pause handler of its own, so one pause can count as two
        // checks for it.
        gameManager->OnLevelPause.Subscribe(this, &TutorialManager::ControlTutorials);
        gameManager->OnLevelContinue.Subscribe(this, &TutorialManager::ControlTutorials);
        if (gameManager->IncrementalManager)
            gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this,
                                                                             &TutorialManager::OnIncrementalUpgraded);
    }
    ControlTutorials();
}

void TutorialManager::ControlTutorials() {
    for (TutorialRecord* record : tutorialRecords) {
        // A null entry ends the scan too, whereas Initialize passes over it.
        if (!record || !record->isControllingOnManager) break;
        if (record->NeededGoals()) break;
    }
}

void TutorialManager::OnIncrementalUpgraded(IncrementalType type) {
    // Other purchases cause no scan and so leave the steps' check counters alone.
    if (type == IncrementalType::HoleAdd || type == IncrementalType::Merge) ControlTutorials();
}

void TutorialManager::UpdateTutorialData(const struct TutorialData& data) {
    GameManager* gm = GetGameManager();
    if (gm && gm->PlayerManager) {
        // The stored record is the one the steps write into, so the copy below keeps it as is.
        gm->PlayerManager->SetTutorialData(data);
        // Fetched again so the steps go on writing into the record the player manager hands out.
        TutorialData = &gm->PlayerManager->GetTutorialDatas();
    } else if (TutorialData && TutorialData != &data) {
        *TutorialData = data;
    }
}

// Takes back the subscriptions made in Initialize, which were registered with this object's
// pointer.
void TutorialManager::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (!gm) return;
    gm->OnLevelPause.Unsubscribe(this, &TutorialManager::ControlTutorials);
    gm->OnLevelContinue.Unsubscribe(this, &TutorialManager::ControlTutorials);
    if (gm->IncrementalManager)
        gm->IncrementalManager->OnIncrementalUpgraded.Unsubscribe(this, &TutorialManager::OnIncrementalUpgraded);
}

}  // namespace pm
