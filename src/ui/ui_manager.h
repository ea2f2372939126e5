// UIManager: owns the list of panels, starts each once at game start and shows the main menu.
//
//   auto* hud = static_cast<HudPanel*>(GetGameManager()->UIManager->GetPanel(Panels::Hud));
//   GetGameManager()->UIManager->ShowBroadcastMessageTo("Ads not ready...", MessageAnimation::Pop);
//
// Panels are not switched centrally: each follows the game-flow events itself.
#pragma once

#include <string_view>
#include <vector>

#include "core/custom_behaviour.h"
#include "ui/panels.h"

namespace pm {

class UIPanel;
class EffectedIncrementalPanel;

class UIManager final : public CustomBehaviour {
    PM_COMPONENT(UIManager)
public:
    // Entry i is the panel of Panels value i; the scene assigns all eighteen.
    std::vector<UIPanel*> UIPanels;
    // The panel shown most recently; null at start.
    UIPanel* CurrentUIPanel = nullptr;
    // The upgrade feedback strip: not a panel, only started here.
    class EffectedIncrementalPanel* EffectedIncrementalPanel = nullptr;

    // Base, then every panel's Initialize(this) in list order, each left inactive; then the
    // feedback strip; then the main menu is shown.
    void Initialize(GameManager* gameManager) override;

    // The list entry; a value outside the list (MAX included) throws std::out_of_range.
    UIPanel* GetPanel(Panels panel) const;
    void SetCurrentUIPanel(UIPanel* panel) { CurrentUIPanel = panel; }
    void SetCurrentUIPanel(Panels panel) { CurrentUIPanel = GetPanel(panel); }

    // Hands the message to the broadcast panel; a new message replaces the one on screen.
    void ShowBroadcastMessageTo(std::string_view message, MessageAnimation animation);
};

}  // namespace pm
