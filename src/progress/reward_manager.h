// RewardManager: pays the fixed reward of a failed level (Constants::LEVEL_FAIL_REWARD coins).
// A completed level pays nothing here; the level-finished panel pays its own reward.
#pragma once

#include "core/custom_behaviour.h"

namespace pm {

class RewardManager final : public CustomBehaviour {
    PM_COMPONENT(RewardManager)
public:
    // Base start-up, then listens for OnLevelCompleted and OnLevelFailed for the scene's life.
    void Initialize(GameManager* gameManager) override;

private:
    void OnLevelCompleted();
    void OnLevelFailed();
};

}  // namespace pm
