/*
 * Starts the scene's panels in list order, leaves them inactive, and then opens the main menu. The
 * position in UIPanels is the panel's identity, so lookups and broadcast messages depend on the
 * scene keeping the order of the Panels enumeration.
 */
#include "ui/ui_manager.h"

#include "platform/base/log.h"
#include "ui/effected_incremental_panel.h"
#include "ui/message_broadcast_panel.h"
#include "ui/ui_panel.h"

namespace pm {

void UIManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // A wrong count is logged but does not stop the start; the loop works through whatever entries
    // exist.
    if (UIPanels.size() != static_cast<size_t>(Panels::MAX)) {
        LogErrorF("UIManager: the scene gives %d panels, %d expected", static_cast<int>(UIPanels.size()),
                  static_cast<int>(Panels::MAX));
    }
    for (size_t i = 0; i < UIPanels.size(); ++i) {
        UIPanel* panel = UIPanels[i];
        if (!panel) {
            LogErrorF("UIManager: panel %d is not assigned in the scene", static_cast<int>(i));
            continue;
        }
        panel->Initialize(this);
        // Also when the panel showed itself during its own start-up (the banner strip can).
        panel->Object().SetActive(false);
    }
    if (EffectedIncrementalPanel) EffectedIncrementalPanel->Initialize(gameManager);
    // The size is tested first because GetPanel throws on an index past the end.
    if (UIPanels.size() > static_cast<size_t>(Panels::MainMenu) && UIPanels[static_cast<size_t>(Panels::MainMenu)]) {
        GetPanel(Panels::MainMenu)->ShowPanel();
    }
}

UIPanel* UIManager::GetPanel(Panels panel) const { return UIPanels.at(static_cast<size_t>(panel)); }

void UIManager::ShowBroadcastMessageTo(std::string_view message, MessageAnimation animation) {
    // The cast gives null for an empty entry or a panel of another class, and the message is then
    // dropped.
    auto* panel = dynamic_cast<MessageBroadcastPanel*>(GetPanel(Panels::MessageBroadccast));
    if (panel) panel->OutputMessage(message, animation);
}

}  // namespace pm
