// HoleInfoUI: the small label a hole carries in the info view — "Lv.N" and its estimated income
// per second, on a background tinted by the hole's level.
//
//   hole.HoleInfoUI->Show(hole.Level(), hole.GetInfoIncome(), hole.GetHoleRadius());
//   hole.HoleInfoUI->Hide();
//
// The labels are world-space text (not under a canvas); showing or hiding the label is showing
// or hiding the Bg object, so the two texts sit under it.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/render/mesh_renderer.h"

namespace pm {

class HoleInfoUI final : public CustomBehaviour {
    PM_COMPONENT(HoleInfoUI)
public:
    // --- Authored on the hole template ---
    TextLabel* LevelText = nullptr;   // "Lv.3"
    TextLabel* IncomeText = nullptr;  // "$120<size=60%>/sec"
    MeshRenderer* Bg = nullptr;       // the background; its object is what shows and hides
    std::vector<Color> BgColors;      // entry L-1 tints a level-L hole's label

    // Base start-up, then hidden.
    void Initialize(GameManager* gameManager) override;

    // Rebuilds the label from the given values and shows it. `income` in coins per second.
    void Show(int holeLevel, float income, float holeRadius);
    void Hide();
    // Tint for the level, size for the highest hole, and lift off the hole by its radius.
    void SetColor(int holeLevel, float holeRadius);

    bool IsShown() const;

    void RemapReferences(const CloneMap& map) override;

private:
    MaterialOverrides mMaterialPropertyBlock;  // the overrides last applied to Bg
};

}  // namespace pm
