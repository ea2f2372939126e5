// LevelContent: the root of one level's playing field: its hole factory, its spawners and the
// node under which holes, pixel objects and vacuumed cubes are placed.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class PixelsObjectCreat;
class HoleCreat;
class Hole;
class CloneMap;

class LevelContent final : public CustomBehaviour {
    PM_COMPONENT(LevelContent)
public:
    // Content.
    std::vector<PixelsObjectCreat*> pixelsObjectCreat;     // started in this order
    std::vector<IncrementalType> IncrementalTypesInLevel;  // not read by the game
    class HoleCreat* HoleCreat = nullptr;
    int StageBarSize = 0;  // progress-bar sizes, not read by the game
    int LevelBarSize = 0;
    int AvarabliaCubeSize = 0;
    // Where holes, pixel objects and vacuumed cubes go; replaced by a fresh node at a galaxy change.
    Weak<Transform> ObjectParentForInstantiniate;

    // Base start-up, then the hole factory and the spawners, then the (silent) subscriptions.
    void Initialize(GameManager* gameManager) override;
    // Initialize on HoleCreat first, then on every spawner in list order.
    void InitializeCustomOptions();
    void CubeIncreasing() { ++AvarabliaCubeSize; }
    // The hole factory's active hole at `size`, or null.
    Hole* HoleGet(int size) const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void OnStartGame() {}
    void OnLevelFailed() {}
    void OnGameFinished() {}
    void OnLevelCompleted() {}
    void OnResetToMainMenu() {}

    Weak<GameManager> mHub;
};

}  // namespace pm
