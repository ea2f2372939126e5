// LevelManager: the level list, which level's content is live, and the progress count.
//
// The progress count (CurrentHoleDataNumber, stored as HoleDataNumber) is what analytics calls
// the level: one step per add-hole, merge or new-galaxy upgrade. The level number proper only
// grows on a level completion, which play never raises, so the first level is the one played.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class Level;
class IncrementalManager;
class GalaxyManager;

class LevelManager final : public CustomBehaviour {
    PM_COMPONENT(LevelManager)
public:
    int CurrentLevelNumber = 0;     // the player's level number, 1-based, from the record
    int CurrentHoleDataNumber = 0;  // the progress count; 0 until the game starts
    std::vector<Level*> Levels;     // content: at least one, two for the repeat rule
    int ActivatedLevelNumber = 0;   // index into Levels of the live level
    // Attribution event tokens by level number (keys 10, 20, 30, 40, 50), from the publisher's
    // setting file (levels/adjust_events_id.h).
    std::vector<std::pair<int, std::string>> AdjustEventsID;

    // Start-up step: level numbers from the record, every level started, the current one
    // activated (its hole factory and spawners start here), then the subscriptions.
    void Initialize(GameManager* gameManager) override;

    void ActivateCurrentLevel();
    Level* GetActivatedLevel() const;
    // The live content's node for holes, pixel objects and vacuumed cubes; null without one.
    Transform* ParentObjectForInstatiniate() const;
    bool IsLastLevelPlayed() const;
    // Progress steps since the current galaxy was opened.
    int GetUniqueHoleDataNumber() const;
    int SelectRandomLevel();
    void DeactiveLevelSystem();
    void InitializeHoleDataNumber();
    void UpdateCurrentHoleDataNumber();
    void TrackAdjustEvent();

    // Index of the level played at `levelNumber` (1-based) among `levelCount` levels: in list
    // order, then repeating from index 1 (the first level is never repeated).
    static int LevelIndexFor(int levelNumber, int levelCount);

    bool CurrentLevelPassed() const { return mCurrentLevelPassed; }

    // Event handlers.
    void OnStartGame();
    void OnResetToMainMenu();
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnGalaxyChanged();
    void OnIncrementalUpgraded(IncrementalType type);

protected:
    void OnDestroy() override;

private:
    bool mCurrentLevelPassed = false;
    Weak<GameManager> mHub;
    Weak<IncrementalManager> mIncrementalManager;
    Weak<GalaxyManager> mGalaxyManager;
};

}  // namespace pm
