#include "ui/incremental_rewarded.h"

#include <utility>

#include "ads/ads_manager.h"
#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"

namespace pm {

bool CanPayUpgradeWithVideo(const GameManager* gameManager) {
    if (MissingManagers(gameManager, &GameManager::AdsManager)) return false;
    const RemoteConfigManager* remote = gameManager->RemoteConfigManager;
    return remote ? remote->IsIncrementalRewardedOn() : true;  // the built-in default is on
}

bool ShowUpgradeVideo(GameManager* gameManager, std::function<void()> onWatched) {
    if (MissingManagers(gameManager, &GameManager::AdsManager)) return false;
    // No cancel action: a video not watched to the end grants nothing and leaves nothing pending.
    gameManager->AdsManager->ShowRewarded(std::move(onWatched));
    return true;
}

}  // namespace pm
