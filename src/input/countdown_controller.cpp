/*
 * Runs the start countdown as a routine spread over frames. OnStartGame stops a countdown in
 * progress and starts a new one, which shows each step on the label, shrinks it by game time and
 * finally reports to the game manager.
 */
#include "input/countdown_controller.h"

#include <string>

#include "core/game_manager.h"
#include "feedback/sound_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"

namespace pm {

void CountdownController::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // The flag keeps a second Initialize from subscribing twice.
    if (gameManager && !mSubscribed) {
        gameManager->OnStartGame.Subscribe(this, &CountdownController::OnStartGame);
        mSubscribed = true;
    }
}

void CountdownController::OnDestroy() {
    if (GameManager* gm = GetGameManager(); gm && mSubscribed)
        gm->OnStartGame.Unsubscribe(this, &CountdownController::OnStartGame);
}

void CountdownController::OnStartGame() {
    if (mRunning) StopRoutine(mRoutine);
    mRunning = false;
    StartCountdown();
}

// Does not stop a running countdown: only the latest routine id is kept, so OnStartGame stops the
// old one first.
void CountdownController::StartCountdown() {
    mRunning = true;
    mRoutine = StartRoutine(CountdownRoutine());
}

Routine CountdownController::CountdownRoutine() {
    GameManager* gm = GetGameManager();
    if (CountdownText) {
        CountdownText->Object().SetActive(true);
        CountdownText->SetEnabled(true);
        mCountDownTransform = CountdownText->Object().GetComponent<RectTransform>();
    }
    // The pass with i = 0 shows FinishText and plays the ReadyGo sound.
    for (int i = 3; i >= 0; --i) {
        if (CountdownText) {
            CountdownText->GetTransform().SetLocalScale({1, 1, 1});
            CountdownText->SetText(i > 0 ? std::to_string(i) : FinishText);
        }
        if (gm && gm->SoundManager)
            gm->SoundManager->PlayGameStateSound(i > 0 ? GameStateSounds::Countdown : GameStateSounds::ReadyGo);
        co_await NextFrame{};
        float scale = 1;
        for (;;) {
            // A frame of 0.3 s takes off 0.4, so the scale goes 1, 0.6, 0.2 and the third frame
            // ends the step.
            scale -= GetWorld().GetTime().deltaTime / kStepSeconds;
            if (scale <= 0) break;
            if (CountdownText) CountdownText->GetTransform().SetLocalScale({scale, scale, scale});
            co_await NextFrame{};
        }
    }
    if (CountdownText) CountdownText->SetEnabled(false);
    // Cleared before the report, so a game started again from there does not try to stop the
    // routine that is still making the call.
    mRunning = false;
    if (gm) gm->CountdownFinished();
}

}  // namespace pm
