/*
 * Works out why an upgrade button is switched off and broadcasts the answer when it is tapped.
 * Reason tests the causes in a fixed order and returns the first that applies, so a blocked hole
 * purchase is explained by merging even when coins are short too.
 */
#include "ui/upgrade_refusal.h"

#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "platform/ui/canvas_group.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

namespace pm {

std::string UpgradeRefusal::Reason() const {
    if (!Button || Button->IsButtonInteractable() || Button->IsMax()) return {};
    GameManager* gm = Button->GetGameManager();
    HoleManager* holes = gm ? gm->HoleManager : nullptr;
    const IncrementalType type = Button->mIncrementalType;
    if (type == IncrementalType::HoleAdd && holes && holes->IsFullHolesOfLevel(1)) return kMergeFirst;
    if (type == IncrementalType::NewGalaxy) {
        const auto* galaxy = dynamic_cast<const NewGalaxyIncrementalUI*>(Button);
        // The required level comes from the galaxy button itself; 5 stands in when the button is
        // of another class.
        const int needed = galaxy ? static_cast<int>(galaxy->mLevelForNewGalaxy) : 5;
        // Having no holes counts as not meeting the level, and the highest level is asked for only
        // when holes exist.
        if (!holes || holes->CurrentHoles.empty() || holes->GetHighestHoleLevel() < needed)
            return "Needs a Lv." + std::to_string(needed) + " hole";
    }
    if (Button->CoinCount() < Button->GetNeededMoney())
        return "Needs $" + Utilities::ShortenNumber(Button->GetNeededMoney());
    return {};
}

void UpgradeRefusal::OnPointerClick(PointerEventData* data) {
    // Only a finger's tap on a live panel; a programmatic click buys or does nothing, as ever.
    if (!data || !Button || !CanvasGroup::InteractableAt(Object())) return;
    std::string reason = Reason();
    if (reason.empty()) return;
    GameManager* gm = Button->GetGameManager();
    if (gm && gm->UIManager) gm->UIManager->ShowBroadcastMessageTo(reason, MessageAnimation::Pop);
    // The comparison is by text, so the merge button pulses for this one reason only.
    if (Panel && reason == kMergeFirst) Panel->PointToMerge();
}

}  // namespace pm
