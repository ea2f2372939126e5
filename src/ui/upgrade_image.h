// UpgradeImage: one icon of the upgrade feedback strip — the kind's picture and "LEVEL N".
#pragma once

#include <string_view>
#include <vector>

#include "core/custom_behaviour.h"
#include "upgrades/incremental_type.h"

namespace pm {

class UpgradeImage final : public CustomBehaviour {
    PM_COMPONENT(UpgradeImage)
public:
    pm::IncrementalType IncrementalType = pm::IncrementalType::HoleAdd;  // the kind shown
    // --- Authored on the template ---
    Image* itemImage = nullptr;
    TextLabel* textLevel = nullptr;        // "LEVEL 3": the stored level (purchases so far)
    std::vector<GameObject*> mExtraIcons;  // entry i decorates IncrementalType i

    // Shows `sprite`, the kind's current level and its decoration.
    void SetSprite(std::string_view sprite);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace pm
