// LevelFinishedPanel: the success or fail screen of a level, with its coin reward. Nothing in
// the running game ends a level, so it waits for a scene control to raise LevelCompleted or
// LevelFailed. Each showing credits LEVEL_COMPLETE_REWARD coins.
#pragma once

#include "platform/world/routine.h"
#include "ui/ui_panel.h"

namespace pm {

class CanvasGroup;
class CustomButton;
class Image;
class TextLabel;

class LevelFinishedPanel final : public UIPanel {
    PM_COMPONENT(LevelFinishedPanel)
public:
    using UIPanel::Initialize;

    // --- Set in the scene ---
    CustomButton* ButtonReplay = nullptr;
    CustomButton* ButtonContinue = nullptr;
    CanvasGroup* SuccessCanvas = nullptr;
    CanvasGroup* FailCanvas = nullptr;
    TextLabel* TextDiamondReward = nullptr;
    TextLabel* TextDiamondTotal = nullptr;
    Image* ImageDiamondReward = nullptr;  // the reward picture
    Image* ImageDiamondTotal = nullptr;   // where rewards fly to

    void Initialize(class UIManager* manager) override;
    // Base show, then UpdateLabels.
    void ShowPanel() override;

    // Credits the reward coins, and 0.3 s later (real time) writes the level's and the total
    // coins as plain integers.
    void UpdateLabels();
    // Five copies of the reward picture fly to the total, the total label counts up.
    Routine AnimateRewards(float delayOnStart, float duration);
    void AnimateDiamondImage(float duration);
    Routine AnimateRewardText(float duration);

    void OnButtonClickedReplay();
    void OnButtonClickedContinue();
    void OnLevelCompleted();
    void OnLevelFailed();

    int DiamondReward() const { return mDiamondReward; }

protected:
    void OnDestroy() override;

private:
    void ShowLater();

    int mDiamondReward = 0;
};

}  // namespace pm
