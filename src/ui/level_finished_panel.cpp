/*
 * Turns the end of a level into a result screen. The completed and failed handlers store the
 * reward, open the matching canvas and schedule ShowPanel for a second later. Showing pays the
 * coins and fills the labels after a further short wait, so the labels appear about 1.3 s after
 * the level's end if time runs normally. AnimateRewards is a separate routine for its caller to
 * start, and its count-up uses the reward stored by the handlers. Both buttons lead back to the
 * main menu.
 */
#include "ui/level_finished_panel.h"

#include <string>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/weak.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "ui/custom_button.h"
#include "util/utilities.h"

namespace pm {

namespace {

constexpr float kShowDelaySeconds = 1.0f;   // game time after the level's end
constexpr float kLabelDelaySeconds = 0.3f;  // real time after showing
constexpr int kFlyingRewards = 5;

}  // namespace

void LevelFinishedPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonReplay)
        ButtonReplay->Initialize(
            manager, [this] { OnButtonClickedReplay(); }, true);
    if (ButtonContinue)
        ButtonContinue->Initialize(
            manager, [this] { OnButtonClickedContinue(); }, true);
    // Without a game manager the buttons still get wired, but no level result reaches the panel.
    if (GameManager* gm = GetGameManager()) {
        gm->OnLevelCompleted.Subscribe(this, &LevelFinishedPanel::OnLevelCompleted);
        gm->OnLevelFailed.Subscribe(this, &LevelFinishedPanel::OnLevelFailed);
    }
}

void LevelFinishedPanel::OnDestroy() {
    if (GameManager* gm = GetGameManager()) {
        gm->OnLevelCompleted.Unsubscribe(this, &LevelFinishedPanel::OnLevelCompleted);
        gm->OnLevelFailed.Unsubscribe(this, &LevelFinishedPanel::OnLevelFailed);
    }
}

void LevelFinishedPanel::ShowPanel() {
    UIPanel::ShowPanel();
    UpdateLabels();
}

// More than a redraw: each call pays the reward again, so don't use it just to refresh the texts.
// The amount is the same after a success and a failure.
void LevelFinishedPanel::UpdateLabels() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::PlayerManager)) return;
    gm->PlayerManager->CoinCountUpdated(Constants::LEVEL_COMPLETE_REWARD);
    Weak<LevelFinishedPanel> self(this);
    // Runs on real time so the labels fill in even if the game is paused behind the panel.
    GetWorld().Tweens().DelayedCall(
        kLabelDelaySeconds,
        [self] {
            // The panel and the managers are looked up again because either may have gone during
            // the wait.
            LevelFinishedPanel* panel = self.Get();
            if (!panel) return;
            GameManager* hub = panel->GetGameManager();
            if (MissingManagers(hub, &GameManager::PlayerManager)) return;
            if (panel->TextDiamondReward)
                panel->TextDiamondReward->SetText(std::to_string(hub->PlayerManager->collectedCoinCountOnLevel));
            if (panel->TextDiamondTotal)
                panel->TextDiamondTotal->SetText(std::to_string(hub->PlayerManager->GetTotalCoinCount()));
        },
        /*unscaled*/ true);
}

// Uses game time, so a pause holds the panel back, unlike the label delay.
void LevelFinishedPanel::ShowLater() {
    Weak<LevelFinishedPanel> self(this);
    GetWorld().Tweens().DelayedCall(kShowDelaySeconds, [self] {
        if (LevelFinishedPanel* panel = self.Get()) panel->ShowPanel();
    });
}

void LevelFinishedPanel::OnLevelCompleted() {
    GameManager* gm = GetGameManager();
    // Read now, before the panel's own credit a second later, so it holds what was collected by
    // the level's end.
    mDiamondReward = gm && gm->PlayerManager ? gm->PlayerManager->collectedCoinCountOnLevel : 0;
    // The other canvas may still be open from an earlier result.
    Utilities::Close(FailCanvas);
    Utilities::Open(SuccessCanvas);
    ShowLater();
}

void LevelFinishedPanel::OnLevelFailed() {
    mDiamondReward = Constants::LEVEL_FAIL_REWARD;
    Utilities::Close(SuccessCanvas);
    Utilities::Open(FailCanvas);
    ShowLater();
}

void LevelFinishedPanel::OnButtonClickedReplay() {
    GameManager* gm = GetGameManager();
    if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    HidePanel();
    if (gm) gm->ResetToMainMenu();
}

void LevelFinishedPanel::OnButtonClickedContinue() { OnButtonClickedReplay(); }

// A delay of zero or less is skipped. The text routine is started, not awaited, so the flight and
// the count-up run side by side and this routine ends before them.
Routine LevelFinishedPanel::AnimateRewards(float delayOnStart, float duration) {
    if (delayOnStart > 0) co_await WaitForSeconds{delayOnStart};
    AnimateDiamondImage(duration);
    StartRoutine(AnimateRewardText(duration));
}

void LevelFinishedPanel::AnimateDiamondImage(float duration) {
    if (!ImageDiamondReward || !ImageDiamondTotal) return;
    World& world = GetWorld();
    GameObject& original = ImageDiamondReward->Object();
    Transform* parent = original.GetTransform().Parent();
    const Vec3 target = ImageDiamondTotal->GetTransform().Position();
    for (int i = 1; i <= kFlyingRewards; ++i) {
        GameObject& copy =
            world.Instantiate(original, original.GetTransform().Position(), original.GetTransform().Rotation(), parent);
        // Staggers the arrivals: for a duration of 1 s the copies land at 0.2, 0.4, 0.6, 0.8 and
        // 1.0 s, the last one as the count-up ends.
        const float seconds = static_cast<float>(i) / kFlyingRewards * duration;
        ScaleTo(copy.GetTransform(), 1.0f, seconds);
        GameObject* flying = &copy;
        // Each copy is destroyed on arrival; the original picture stays in place.
        MoveTo(copy.GetTransform(), target, seconds).OnComplete([flying, &world] { world.Destroy(*flying); });
    }
}

Routine LevelFinishedPanel::AnimateRewardText(float duration) {
    GameManager* gm = GetGameManager();
    // A duration of zero or less has to stop here, because the speed below divides by it.
    if (!TextDiamondTotal || MissingManagers(gm, &GameManager::PlayerManager) || duration <= 0) co_return;
    const float total = static_cast<float>(gm->PlayerManager->GetTotalCoinCount());
    // Counts from the total without the reward: with a total of 120, a reward of 20 and 2 s, it
    // starts at 100 and gains 10 a second. A reward of 0 skips the loop.
    float shown = total - static_cast<float>(mDiamondReward);
    while (shown < total) {
        TextDiamondTotal->SetText(std::to_string(static_cast<int>(shown)));
        co_await NextFrame{};
        shown += GetWorld().GetTime().deltaTime * (static_cast<float>(mDiamondReward) / duration);
    }
    // The last step can overshoot or fall between integers, so the exact total is written at the
    // end.
    TextDiamondTotal->SetText(std::to_string(static_cast<int>(total)));
}

}  // namespace pm
