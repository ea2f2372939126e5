// MainMenuPanel: the first screen. Its play button (or a swipe on it, with the swipe mechanic)
// starts the game; presses on its own area go to the input manager for the swipe test.
#pragma once

#include "platform/animation/tween.h"
#include "platform/ui/pointer_event.h"
#include "ui/ui_panel.h"

namespace pm {

class CustomButton;
class TextLabel;

class MainMenuPanel final : public UIPanel, public IPointerDownHandler, public IPointerUpHandler {
    PM_COMPONENT(MainMenuPanel)
public:
    using UIPanel::Initialize;

    // Players below this level number see the picture book before the game starts.
    static constexpr int kTutorialBeforeLevel = 2;

    // --- Set in the scene ---
    CustomButton* ButtonPlay = nullptr;
    CustomButton* ButtonSkins = nullptr;
    CustomButton* ButtonRemoveAds = nullptr;
    CustomButton* ButtonSettings = nullptr;
    CustomButton* ButtonPurchaseCoin = nullptr;
    TextLabel* TextPlayButton = nullptr;
    TextLabel* LevelNumber = nullptr;
    TextLabel* CoinCount = nullptr;

    void Initialize(class UIManager* manager) override;
    void ShowPanel() override;
    void HidePanel() override;

    void SetPlayButtonToSwipe();
    void SetPlayButtonToTap();
    void UpdateLabels();
    // Stores the name field's text, when there is one and it is not empty, as the player's name.
    void UpdatePlayerName();
    // The name field the game options made (null without player names).
    void SetNameInputFieldTo(TextLabel* field) { mNameInputField = field; }

    void OnButtonClickedPlay();
    void OnButtonClickedSettings();
    void OnButtonClickedSkins();
    void OnButtonClickedRemoveAds();
    void OnButtonClickedPurchaseCoin() {}
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnResetToMainMenu();
    void OnSwiped();

protected:
    void OnDestroy() override;

private:
    TweenHandle mPlayPulse;
    TextLabel* mNameInputField = nullptr;
    bool mSwipeSubscribed = false;
};

}  // namespace pm
