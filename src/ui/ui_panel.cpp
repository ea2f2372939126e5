/*
 * Shows and hides a panel through its canvas group and reports the shown one to the manager, so a
 * hidden panel can remain an active object.
 */
#include "ui/ui_panel.h"

#include "platform/ui/canvas_group.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

namespace pm {

void UIPanel::Initialize(class UIManager* manager) {
    UIManager = manager;
    CustomBehaviour::Initialize(manager ? manager->GetGameManager() : nullptr);
}

void UIPanel::ShowPanel() {
    if (!Object().ActiveInHierarchy()) Object().SetActive(true);
    Utilities::Open(CachedCanvasGroup());
    SetCurrentPanel();
}

void UIPanel::HidePanel() { Utilities::Close(CachedCanvasGroup()); }

void UIPanel::SetCurrentPanel() {
    if (UIManager) UIManager->SetCurrentUIPanel(this);
}

bool UIPanel::IsShown() {
    CanvasGroup* group = CachedCanvasGroup();
    // Without a canvas group, being active in the hierarchy is enough to count as shown.
    return Object().ActiveInHierarchy() && (!group || group->Alpha() > 0);
}

}  // namespace pm
