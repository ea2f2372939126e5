/*
 * Implements the tutorial steps: when each is due, how it shows and what closes it. NeededGoals
 * decides from a check counter, the player's flags and the game's state, then shows the hint at
 * once or through ShowSoon. Showing also subscribes to the event that will close the step. The
 * DeActivate overrides store the step's flag, drop that subscription and end in the base version,
 * which hides the objects. The flags also link steps: CameraZoomRecord waits for the one that
 * TapTapRecord sets on closing.
 */
#include "tutorials/tutorial_record.h"

#include "core/game_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "tutorials/tutorial_hand.h"
#include "tutorials/tutorial_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

constexpr float kShowDelaySeconds = 1.0f;    // real time between picking a step and showing it
constexpr float kRescanDelaySeconds = 0.2f;  // real time between closing choose-one and the next scan

}  // namespace

// ---- TutorialRecord ---------------------------------------------------------------------------

void TutorialRecord::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    TutorialManager = gameManager ? gameManager->TutorialManager : nullptr;
}

void TutorialRecord::Activate() {
    for (GameObject* object : activateTutorials) {
        if (object) object->SetActive(true);
    }
    // Set before the hand is looked at, so a step without a hand still counts as showing.
    alreadyActive = true;
    if (!handObject) return;
    handObject->SetActive(true);
    if (!effectedObject) return;
    // A hand with the TutorialHand component goes on following its target; another object is
    // placed just this once.
    if (auto* hand = handObject->GetComponent<TutorialHand>()) {
        hand->PointAt(*effectedObject, offset);
    } else {
        TutorialHand::Place(*handObject, *effectedObject, offset);
    }
}

void TutorialRecord::DeActivate() {
    alreadyActive = false;
    for (GameObject* object : activateTutorials) {
        if (object) object->SetActive(false);
    }
    if (handObject) handObject->SetActive(false);
}

TutorialData* TutorialRecord::Flags() const { return TutorialManager ? TutorialManager->TutorialData : nullptr; }

void TutorialRecord::SaveFlags() {
    // Flags() is non-null only when the manager is, so the manager needs no check of its own. What
    // is passed is the stored record itself, already changed in place.
    if (TutorialData* flags = Flags()) TutorialManager->UpdateTutorialData(*flags);
}

bool TutorialRecord::IsGameStarted() const {
    GameManager* gm = GetGameManager();
    return gm && gm->isGameStarted;
}

// ---- AddHoleRecord ----------------------------------------------------------------------------

bool AddHoleRecord::NeededGoals() {
    // Answering true while showing keeps the manager's scan from reaching later steps.
    if (alreadyActive) return true;
    TutorialData* flags = Flags();
    if (!flags || flags->isHoleAddTutorialShowed) return false;
    Activate();
    GameManager* gm = GetGameManager();
    if (gm && gm->IncrementalManager && !mSubscribed) {
        gm->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &AddHoleRecord::OnIncrementalUpgraded);
        mSubscribed = true;
    }
    return true;
}

void AddHoleRecord::OnIncrementalUpgraded(IncrementalType type) {
    // DeActivate unsubscribes this handler while its own event is still being raised.
    if (type == IncrementalType::HoleAdd) DeActivate();
}

void AddHoleRecord::DeActivate() {
    if (TutorialData* flags = Flags()) {
        flags->isHoleAddTutorialShowed = true;
        SaveFlags();
    }
    GameManager* gm = GetGameManager();
    if (mSubscribed && gm && gm->IncrementalManager)
        gm->IncrementalManager->OnIncrementalUpgraded.Unsubscribe(this, &AddHoleRecord::OnIncrementalUpgraded);
    mSubscribed = false;
    TutorialRecord::DeActivate();
}

// Destroying the step does not set its flag, so a hint that was never completed can show again.
void AddHoleRecord::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (mSubscribed && gm && gm->IncrementalManager)
        gm->IncrementalManager->OnIncrementalUpgraded.Unsubscribe(this, &AddHoleRecord::OnIncrementalUpgraded);
}

// ---- SpeedUpClosedRecord ----------------------------------------------------------------------

void SpeedUpClosedRecord::Close() {
    // DeActivate marks the step as shown, so it must not run for a step that is not on screen.
    if (alreadyActive) DeActivate();
}

void SpeedUpClosedRecord::ShowSoon() {
    // Drops an earlier pending show, so at most one is queued.
    mShowCall.Kill();
    mShowCall = GetWorld().Tweens().DelayedCall(
        kShowDelaySeconds,
        [this] {
            Activate();
            GameManager* gm = GetGameManager();
            // Listening starts only once the hint is up, so a speed-up during the delay does not
            // close it. The flag prevents a second subscription.
            if (gm && gm->PixelObjectManager && !mSpeedUpSubscribed) {
                gm->PixelObjectManager->OnHoleSpeedUp.Subscribe(this, &SpeedUpClosedRecord::OnHoleSpeedUp);
                mSpeedUpSubscribed = true;
            }
        },
        true);
    mShowCall.SetTarget(Id());
}

// Can be called repeatedly: without a subscription it only clears the flag again.
void SpeedUpClosedRecord::StopListening() {
    GameManager* gm = GetGameManager();
    if (mSpeedUpSubscribed && gm && gm->PixelObjectManager)
        gm->PixelObjectManager->OnHoleSpeedUp.Unsubscribe(this, &SpeedUpClosedRecord::OnHoleSpeedUp);
    mSpeedUpSubscribed = false;
}

void SpeedUpClosedRecord::OnDestroy() {
    mShowCall.Kill();
    StopListening();
}

// ---- TapTapRecord -----------------------------------------------------------------------------

void TapTapRecord::Initialize(GameManager* gameManager) {
    TutorialRecord::Initialize(gameManager);
    // The cast makes the object match the class of the method. OnDestroy passes the same pair to
    // Unsubscribe.
    if (gameManager)
        gameManager->OnResetToMainMenu.Subscribe(static_cast<SpeedUpClosedRecord*>(this), &SpeedUpClosedRecord::Close);
}

bool TapTapRecord::NeededGoals() {
    const bool wasShowing = alreadyActive;
    // Checks made while the hint is up count as well. From 2, the first check gives 3 and the step
    // is due; after the reset to 0, checks reach 1 and 2 and are refused, and the third is due
    // again.
    showIndex = showIndex + 1;
    if (wasShowing) return true;
    if (showIndex < showTutorialPerActive) return false;
    // Cleared as soon as the step is due, even with no game running, which holds CameraZoomRecord
    // back until this step has been closed. The counter is kept in that case, so the first check
    // in a running game shows the hint.
    if (TutorialData* flags = Flags()) flags->isClickerTutorialShowed = false;
    if (!IsGameStarted()) return false;
    showIndex = 0;
    ShowSoon();
    // True already, although the hint appears only after the delay, so the scan stops here.
    return true;
}

void TapTapRecord::DeActivate() {
    if (TutorialData* flags = Flags()) {
        flags->isClickerTutorialShowed = true;
        SaveFlags();
    }
    StopListening();
    TutorialRecord::DeActivate();
}

void TapTapRecord::OnDestroy() {
    SpeedUpClosedRecord::OnDestroy();
    if (GameManager* gm = GetGameManager())
        gm->OnResetToMainMenu.Unsubscribe(static_cast<SpeedUpClosedRecord*>(this), &SpeedUpClosedRecord::Close);
}

// ---- ChooseOneRecord --------------------------------------------------------------------------

void ChooseOneRecord::Initialize(GameManager* gameManager) {
    TutorialRecord::Initialize(gameManager);
    // With its own handler the step is asked on a pause even when the manager's scan stops before
    // reaching it.
    if (gameManager) gameManager->OnLevelPause.Subscribe(this, &ChooseOneRecord::OnLevelPause);
}

bool ChooseOneRecord::NeededGoals() {
    const bool wasShowing = alreadyActive;
    showIndex = showIndex + 1;
    if (wasShowing) return true;
    TutorialData* flags = Flags();
    // Being due clears the flag, and it stays cleared until the step closes. From 2, a first check
    // outside a pause clears it and resets the count to 0 without showing; the next check counts
    // 1, finds the flag still clear and shows if the game is paused.
    if (showIndex >= showTutorialPerActive) {
        if (flags) flags->isChooseOneTutorialShowed = false;
        showIndex = 0;
    }
    GameManager* gm = GetGameManager();
    if (!flags || flags->isChooseOneTutorialShowed || !IsGameStarted()) return false;
    // A time scale of exactly zero is what counts as paused here.
    if (GetWorld().GetTime().timeScale != 0.0f) return false;
    Activate();
    if (gm && !mContinueSubscribed) {
        // DeActivate is virtual, so the call through the base method pointer still runs this
        // class's override.
        gm->OnLevelContinue.Subscribe(static_cast<TutorialRecord*>(this), &TutorialRecord::DeActivate);
        mContinueSubscribed = true;
    }
    return true;
}

void ChooseOneRecord::DeActivate() {
    if (TutorialData* flags = Flags()) {
        flags->isChooseOneTutorialShowed = true;
        SaveFlags();
    }
    GameManager* gm = GetGameManager();
    if (mContinueSubscribed && gm)
        gm->OnLevelContinue.Unsubscribe(static_cast<TutorialRecord*>(this), &TutorialRecord::DeActivate);
    mContinueSubscribed = false;
    mScanCall.Kill();
    // The rescan gives the other steps a turn once this one is closed. It runs on real time, apart
    // from the event that closed the step.
    mScanCall = GetWorld().Tweens().DelayedCall(
        kRescanDelaySeconds,
        [this] {
            if (TutorialManager) TutorialManager->ControlTutorials();
        },
        true);
    mScanCall.SetTarget(Id());
    TutorialRecord::DeActivate();
}

void ChooseOneRecord::OnDestroy() {
    // The pending rescan captures this object and must not outlive it.
    mScanCall.Kill();
    GameManager* gm = GetGameManager();
    if (!gm) return;
    gm->OnLevelPause.Unsubscribe(this, &ChooseOneRecord::OnLevelPause);
    if (mContinueSubscribed)
        gm->OnLevelContinue.Unsubscribe(static_cast<TutorialRecord*>(this), &TutorialRecord::DeActivate);
}

// ---- CameraZoomRecord -------------------------------------------------------------------------

void CameraZoomRecord::Initialize(GameManager* gameManager) {
    TutorialRecord::Initialize(gameManager);
    if (!gameManager) return;
    auto* self = static_cast<SpeedUpClosedRecord*>(this);
    gameManager->OnLevelContinue.Subscribe(this, &CameraZoomRecord::OnLevelContinue);
    gameManager->OnLevelCompleted.Subscribe(this, &CameraZoomRecord::OnLevelCompleted);
    // A pause or a return to the main menu closes a visible hint; Close ignores the event
    // otherwise.
    gameManager->OnLevelPause.Subscribe(self, &SpeedUpClosedRecord::Close);
    gameManager->OnResetToMainMenu.Subscribe(self, &SpeedUpClosedRecord::Close);
}

void CameraZoomRecord::OnLevelCompleted() {
    // The next check raises this to 3, past the limit of 2, and so cuts short the long wait that
    // begins at -50.
    showIndex = 2;
    if (alreadyActive) DeActivate();
}

bool CameraZoomRecord::NeededGoals() {
    const bool wasShowing = alreadyActive;
    showIndex = showIndex + 1;
    if (wasShowing) return true;
    if (showIndex < 2) return false;
    TutorialData* flags = Flags();
    if (flags) flags->isCameraZoomingShowed = false;
    // When refused here the counter stays at 2 or more, so each later check tries again until the
    // tap step is completed and a game runs.
    if (!flags || !flags->isClickerTutorialShowed || !IsGameStarted()) return false;
    // Check number n from here gives -50 + n, so the 52nd is the first to reach 2.
    showIndex = -50;
    ShowSoon();
    return true;
}

void CameraZoomRecord::DeActivate() {
    if (TutorialData* flags = Flags()) {
        flags->isCameraZoomingShowed = true;
        SaveFlags();
    }
    StopListening();
    TutorialRecord::DeActivate();
}

void CameraZoomRecord::OnDestroy() {
    // The base part cancels the pending show and the speed-up subscription first; it needs no game
    // manager for the former, so it comes before the early return.
    SpeedUpClosedRecord::OnDestroy();
    GameManager* gm = GetGameManager();
    if (!gm) return;
    auto* self = static_cast<SpeedUpClosedRecord*>(this);
    gm->OnLevelContinue.Unsubscribe(this, &CameraZoomRecord::OnLevelContinue);
    gm->OnLevelCompleted.Unsubscribe(this, &CameraZoomRecord::OnLevelCompleted);
    gm->OnLevelPause.Unsubscribe(self, &SpeedUpClosedRecord::Close);
    gm->OnResetToMainMenu.Unsubscribe(self, &SpeedUpClosedRecord::Close);
}

}  // namespace pm
