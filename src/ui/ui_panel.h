// UIPanel: the base of every screen of the interface. A panel is shown or hidden as a whole
// through the CanvasGroup on its object:
//
//   hidden  alpha 0, lets pointer hits through, controls locked; the object stays active
//   shown   alpha 1, takes hits on its own elements, controls live; it becomes current
//
// UIManager starts every panel once (Initialize(UIManager)) and leaves it inactive; from then on
// each panel shows and hides itself on the game-flow events it follows.
#pragma once

#include <functional>

#include "core/custom_behaviour.h"

namespace pm {

class UIManager;

class UIPanel : public CustomBehaviour {
    PM_COMPONENT(UIPanel)
public:
    using CustomBehaviour::Initialize;

    // The owning manager; set by Initialize(UIManager).
    class UIManager* UIManager = nullptr;
    // Optional; no panel sets or raises it.
    std::function<void()> OnEscapeClicked;

    // Stores the manager and takes its GameManager. Overrides call this first, then subscribe.
    virtual void Initialize(class UIManager* manager);
    // Activates the object if needed, opens the canvas group, becomes current.
    virtual void ShowPanel();
    // Closes the canvas group; the object stays active and the current panel is unchanged.
    virtual void HidePanel();
    // The manager's CurrentUIPanel becomes this panel.
    virtual void SetCurrentPanel();
    virtual void EscapeClicked() {}

    // Shown: active with an open canvas group.
    bool IsShown();
};

}  // namespace pm
