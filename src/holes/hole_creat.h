// HoleCreat: the hole factory of a level. It restores the saved holes when the level starts,
// makes a level-1 hole for every add-hole purchase and, for the extra-hole booster, a hole one
// level above the last merge.
//
//   Hole* hole = creat.AddHole(1);          // a started copy of HoleObject, not yet managed
//   hub->HoleManager->AddHole(hole);
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/weak.h"
#include "progress/player_data.h"
#include "upgrades/incremental_type.h"

namespace pm {

class Hole;
class HoleManager;
class IncrementalManager;
class Transform;

class HoleCreat final : public CustomBehaviour {
    PM_COMPONENT(HoleCreat)
public:
    // --- Authored (level template) ---
    Hole* HoleObject = nullptr;  // the hole template
    int CreatedHoleSize = 0;     // 0 or more: every created hole starts in play

    // Every hole made here, in creation order; entries are never removed (merged holes read as
    // null through the weak reference).
    std::vector<Weak<Hole>> ActivedHoleList;
    // The saved records read at start-up (only read).
    HoleDataList HoleDatas = std::make_shared<std::vector<HoleData>>();

    // Start-up: listens for upgrades and the extra-hole booster, then restores the saved holes.
    void Initialize(GameManager* gameManager) override;
    void LoadStartHoles();
    // A started copy of HoleObject at `level`, under ParentObjectForInstatiniate().
    Hole* AddHole(int level);
    void HoleCreating();  // one add-hole purchase
    void OnIncrementalUpgraded(IncrementalType type);
    void OnBoosterExtraHolePurchased();

    // Where holes are created: the cached parent, else the level manager's parent for new
    // objects. Null (the scene root) when neither is there.
    Transform* ParentObjectForInstatiniate();
    void SetParentObjectForInstatiniate(Transform* parent) { mParentObjectForInstatiniate = parent; }

protected:
    void OnDestroy() override;

private:
    Weak<Transform> mParentObjectForInstatiniate;
    bool mSubscribed = false;
    Weak<IncrementalManager> mSubscribedIncremental;
    Weak<HoleManager> mSubscribedHoles;
};

}  // namespace pm
