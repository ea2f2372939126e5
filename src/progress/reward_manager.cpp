/*
 * Listens for the end of a level and turns a failed one into a coin change on PlayerManager.
 */
#include "progress/reward_manager.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "progress/player_manager.h"

namespace pm {

void RewardManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (MissingManagers(gameManager)) return;
    gameManager->OnLevelCompleted.Subscribe(this, &RewardManager::OnLevelCompleted);
    gameManager->OnLevelFailed.Subscribe(this, &RewardManager::OnLevelFailed);
}

void RewardManager::OnLevelCompleted() {}

void RewardManager::OnLevelFailed() {
    // Paid through CoinCountUpdated, so the reward also counts in the level's sum, is saved and
    // raises the coin event.
    if (PlayerManager* player = GetGameManager()->PlayerManager) player->CoinCountUpdated(Constants::LEVEL_FAIL_REWARD);
}

}  // namespace pm
