// TutorialManager: asks the tutorial steps, in their order, whether one wants to show.
//
// The scan stops at the first step that is not controlled by the manager or that answers true,
// so one step at a time holds the player's attention and the steps after it are not asked. It
// runs at start-up, on every level pause and resume, after every hole or merge purchase, and
// 0.2 s after a choose-one step closes.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "upgrades/incremental_type.h"

namespace pm {

class TutorialRecord;
struct TutorialData;

class TutorialManager final : public CustomBehaviour {
    PM_COMPONENT(TutorialManager)
public:
    // Set in the scene: the steps, in the order they are asked.
    std::vector<TutorialRecord*> tutorialRecords;
    // The player's flags: the stored record itself, taken at start-up.
    struct TutorialData* TutorialData = nullptr;

    // Takes the flags, starts every step, subscribes, then scans once.
    void Initialize(GameManager* gameManager) override;
    void ControlTutorials();
    void OnIncrementalUpgraded(IncrementalType type);
    // Keeps the record and writes the player's data at once.
    void UpdateTutorialData(const struct TutorialData& data);

protected:
    void OnDestroy() override;
};

}  // namespace pm
