// HoleInfoPanel: the hold-to-look button of the info view. While a finger holds it the game is
// in the info view (camera over the holes, upgrade row hidden, a label on every hole); letting
// go returns to the game view. The button exists only when the remote "IsLevelInfoButtonActive"
// is on; otherwise the panel is never shown.
#pragma once

#include "platform/ui/pointer_event.h"
#include "platform/world/weak.h"
#include "ui/ui_panel.h"

namespace pm {

class CustomButton;

class HoleInfoPanel final : public UIPanel,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
    PM_COMPONENT(HoleInfoPanel)
public:
    CustomButton* ButtonHoleInfo = nullptr;  // authored

    using UIPanel::Initialize;
    void Initialize(class UIManager* manager) override;
    // Hiding also leaves the info view, so a panel closed under a held finger never strands it.
    void HidePanel() override;

    // Only with at least one hole, and only from the game view.
    void ActivateInfoView();
    void ActivateGameView();
    bool IsInfoViewActive() const { return mIsActive; }

    void OnPointerDown(PointerEventData& data) override {
        ActivateInfoView();
        (void)data;
    }
    void OnPointerUp(PointerEventData& data) override {
        ActivateGameView();
        (void)data;
    }
    void OnPointerClick(PointerEventData* /*data*/) override {}
    void OnButtonHoldHoleInfo() { ActivateInfoView(); }
    void OnButtonReleasedHoleInfo() { ActivateGameView(); }
    void OnButtonClickedHoleInfo() {}

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void OnStartGame() { ShowPanel(); }
    void OnGameLeft() { HidePanel(); }

    bool mIsActive = false;
    Weak<GameManager> mSubscribedHub;
};

}  // namespace pm
