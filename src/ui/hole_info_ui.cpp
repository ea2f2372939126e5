/*
 * Fills in a hole's label and shows it by activating its background. The active state of Bg is the
 * only record of being shown, so without a Bg the label never counts as shown, though its texts
 * are still set.
 */
#include "ui/hole_info_ui.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/base/log.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "util/utilities.h"

namespace pm {

void HoleInfoUI::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    Hide();
}

void HoleInfoUI::Show(int holeLevel, float income, float holeRadius) {
    // Does more than colour: it also sizes the label, places the background and activates it.
    SetColor(holeLevel, holeRadius);
    if (LevelText) LevelText->SetText(std::string(Constants::LEVEL_SHORT) + std::to_string(holeLevel));
    if (IncomeText) IncomeText->SetText("$" + Utilities::ShortenNumber(income) + "<size=60%>/sec");
}

void HoleInfoUI::Hide() {
    if (Bg) Bg->Object().SetActive(false);
}

bool HoleInfoUI::IsShown() const { return Bg && Bg->Object().ActiveSelf(); }

void HoleInfoUI::SetColor(int holeLevel, float holeRadius) {
    if (!Bg) return;
    if (!BgColors.empty()) {
        // A level without its own colour takes the nearest one rather than reading past the list.
        int index = std::clamp(holeLevel - 1, 0, static_cast<int>(BgColors.size()) - 1);
        // With five colours, level 7 asks for index 6 and gets 4, and level 0 gets 0; both are
        // logged and the label still appears.
        if (index != holeLevel - 1) LogErrorF("HoleInfoUI: no background colour for hole level %d", holeLevel);
        // Starts from an empty block so that no earlier override is carried along.
        mMaterialPropertyBlock = MaterialOverrides{};
        mMaterialPropertyBlock.SetColor("_BaseColor", BgColors[static_cast<size_t>(index)]);
        Bg->SetOverrides(mMaterialPropertyBlock);
    }
    // Every label has the same size, growing with the highest hole.
    GameManager* gm = GetGameManager();
    int highest = 1;
    if (gm && gm->HoleManager && !gm->HoleManager->CurrentHoles.empty())
        highest = gm->HoleManager->GetHighestHoleLevel();
    // Half the highest level: 4 gives a scale of 2, and with no holes the fallback of 1 gives 0.5.
    float scale = 0.5f * static_cast<float>(highest);
    GetTransform().SetLocalScale(Vec3{scale, scale, scale});
    Bg->GetTransform().SetLocalPosition(Vec3{0, 0, -0.25f * holeRadius});
    Bg->Object().SetActive(true);
}

void HoleInfoUI::RemapReferences(const CloneMap& map) {
    map.Remap(LevelText);
    map.Remap(IncomeText);
    map.Remap(Bg);
}

}  // namespace pm
