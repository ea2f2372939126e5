/*
 * Sweeps a pointer along a bar and scores taps by its distance from the middle. UpdatePointer
 * moves it each frame and Clicked reads its place; both are gated by mCountdownFinished and by the
 * time since mLastFireTime. Initialize has to run first, since it measures the ends and stores the
 * rest position. The end of a level or game resets the bar, and the next countdown starts it
 * again.
 */
#include "input/tap_on_time_controller.h"

#include <cmath>

#include "core/game_manager.h"
#include "levels/level_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kTintSeconds = 0.5f;
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

}  // namespace

float TapOnTimeController::Now() const { return static_cast<float>(GetWorld().GetTime().time); }

float TapOnTimeController::BarWidth() const {
    if (!ScalaBackgroundImage) return 0;
    const auto* rect = ScalaBackgroundImage->Object().GetComponent<RectTransform>();
    return rect ? rect->LocalSize().x : 0;
}

void TapOnTimeController::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (Pointer) mDefaultAnchoredPosition = Pointer->AnchoredPosition();
    mLastFireTime = -FireInterval;  // so a first tap counts at once
    // The ends are measured once, here. Without a background image the width is 0, so both ends
    // are 0 as well.
    const float w = BarWidth();
    FarRigth = w * 0.5f;
    FarLeft = w * -0.5f;
    // The flag keeps a repeated start from subscribing the same handlers twice.
    if (gameManager && !mSubscribed) {
        gameManager->OnCountdownFinished.Subscribe(this, &TapOnTimeController::OnCountdownFinished);
        gameManager->OnGameFinished.Subscribe(this, &TapOnTimeController::OnGameFinished);
        gameManager->OnLevelCompleted.Subscribe(this, &TapOnTimeController::OnLevelCompleted);
        gameManager->OnLevelFailed.Subscribe(this, &TapOnTimeController::OnLevelFailed);
        mSubscribed = true;
    }
    UpdatePointerSpeed();
}

void TapOnTimeController::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (!gm || !mSubscribed) return;
    gm->OnCountdownFinished.Unsubscribe(this, &TapOnTimeController::OnCountdownFinished);
    gm->OnGameFinished.Unsubscribe(this, &TapOnTimeController::OnGameFinished);
    gm->OnLevelCompleted.Unsubscribe(this, &TapOnTimeController::OnLevelCompleted);
    gm->OnLevelFailed.Unsubscribe(this, &TapOnTimeController::OnLevelFailed);
}

void TapOnTimeController::RemapReferences(const CloneMap& map) {
    map.Remap(Pointer);
    map.Remap(PointerImage);
    map.Remap(ScalaBackgroundImage);
    map.Remap(TextZeroL);
    map.Remap(TextZeroR);
    map.Remap(TextMaxMultiplier);
}

void TapOnTimeController::UpdatePointerSpeed() {
    GameManager* gm = GetGameManager();
    const LevelManager* levels = gm ? gm->LevelManager : nullptr;
    const int count = levels ? static_cast<int>(levels->Levels.size()) : 0;
    // With 20 levels, level 10 gives 0.5 * 0.5 + 0.5 = 0.75 bar widths per second, and level 20
    // gives 1. An empty list counts as no progress, which also avoids dividing by zero.
    const float progress =
        count > 0 ? static_cast<float>(levels->CurrentLevelNumber) / static_cast<float>(count) : 0.0f;
    PointerSpeed = progress * MAX_POINTER_SPEED_INCREASE + DEFAULT_POINTER_SPEED;
}

void TapOnTimeController::ChangeDirection() {
    // Disarms the end test until the middle is crossed again. The pointer may still be beyond the
    // end on the next frame; without this it would turn back at once and jitter there.
    mPassedMid = false;
    mDirectionVector = {-mDirectionVector.x, -mDirectionVector.y};
}

void TapOnTimeController::TintAll(Color color) {
    for (Image* image : {PointerImage, ScalaBackgroundImage}) {
        if (!image) continue;
        // A fade still running on the same element would compete with the new one for its colour.
        KillTweens(*image);
        ColorTo(*image, color, kTintSeconds);
    }
    for (TextLabel* label : {TextZeroL, TextZeroR, TextMaxMultiplier}) {
        if (!label) continue;
        KillTweens(*label);
        ColorTo(*label, color, kTintSeconds);
    }
}

void TapOnTimeController::UpdatePointer() {
    if (!Pointer) return;
    const float t = Now();
    if (t - mLastFireTime < FREEZE_TIME_ON_CLICK || !mCountdownFinished) return;
    // Half a second before the next tap is allowed the bar turns white again.
    if (t - mLastFireTime >= FireInterval - 0.5f) TintAll(Color::White());
    const Vec2 at = Pointer->AnchoredPosition();
    const float x = at.x;
    // The position is not clamped, so the pointer may overshoot an end by up to one step before it
    // turns.
    if ((x >= FarRigth || x <= FarLeft) && mPassedMid) ChangeDirection();
    // A bar 400 units wide at speed 0.5 moves 400 * 0.02 * 0.5 = 4 units in a 0.02 s frame, so the
    // sweep takes the same time at any frame rate or bar width.
    const float step = BarWidth() * GetWorld().GetTime().deltaTime * PointerSpeed;
    const Vec2 moved{at.x + mDirectionVector.x * step, at.y + mDirectionVector.y * step};
    Pointer->SetAnchoredPosition(moved);
    // Opposite signs before and after the step mean the middle was crossed: from -1 to 3 the
    // product is -3.
    if (x * moved.x < 0) mPassedMid = true;
}

float TapOnTimeController::GetValue() const {
    const float a = Pointer ? std::fabs(Pointer->AnchoredPosition().x) : 0.0f;
    const float h = BarWidth() / 2;
    // The limits are inclusive and lie at 1, 3, 5 and 7 ninths of the half width. For a bar 900
    // wide they are 50, 150, 250 and 350, so a pointer at -160 scores 2.
    if (a <= h / 9) return 4;
    if (a <= 3 * h / 9) return 3;
    if (a <= 5 * h / 9) return 2;
    if (a <= 7 * h / 9) return 1;
    return 0;
}

void TapOnTimeController::Clicked() {
    const float t = Now();
    // A refused tap leaves mLastFireTime alone, so rapid tapping does not push back the next
    // accepted one.
    if (t - mLastFireTime < FireInterval || !mCountdownFinished) return;
    mLastFireTime = t;
    // A tap near the ends is announced too, with 0, and uses up the interval like any other.
    if (GameManager* gm = GetGameManager()) gm->TargetPressed(GetValue());
    if (Pointer) {
        Transform& p = Pointer->GetTransform();
        // Ends a pulse still under way, so two of them do not pull at the scale. The new one lasts
        // 0.1 + 0.2 + 0.1 = 0.4 s, within the 0.5 s freeze, and finishes at normal size.
        KillTweens(p);
        SequenceHandle pulse = GetWorld().Tweens().CreateSequence();
        pulse.Append(ScaleTo(p, 1.25f, 0.1f)).Append(ScaleTo(p, 0.75f, 0.2f)).Append(ScaleTo(p, 1.0f, 0.1f));
        pulse.SetTarget(p.Object().Id());
    }
    TintAll(kGray);
}

void TapOnTimeController::OnCountdownFinished() {
    mCountdownFinished = true;
    // The level may have changed since Initialize, so the speed is worked out again for each
    // round.
    UpdatePointerSpeed();
}

void TapOnTimeController::ResetBar() {
    mCountdownFinished = false;
    // From a rest position in the middle the first sweep reaches an end without crossing, so it
    // must count as having passed, or the pointer would not turn there. The direction is kept from
    // the last round.
    mPassedMid = true;
    if (Pointer) Pointer->SetAnchoredPosition(mDefaultAnchoredPosition);
}

}  // namespace pm
