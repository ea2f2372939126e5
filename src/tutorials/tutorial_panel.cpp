/*
 * Runs the book's slide-in and slide-out from one timeline that is played forwards on show and
 * backwards on play. Initialize builds it paused with the parts off screen, and ShowPanel rewinds
 * and starts it. A press on play reverses it and queues a delayed call, which hides the panel and
 * starts the game. mWaitingForPlay links the two halves: showing sets it, and the first accepted
 * press clears it.
 */
#include "tutorials/tutorial_panel.h"

#include <algorithm>

#include "core/game_manager.h"
#include "feedback/sound_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "ui/custom_button.h"
#include "util/utilities.h"

namespace pm {

namespace {

// Where each part starts on the slide-in timeline, seconds.
constexpr float kStepStarts[3] = {0.0f, 0.15f, 0.3f};
constexpr float kBackgroundStart = 0.1f;
constexpr float kBackgroundSeconds = 0.3f;
// The button is the last part to arrive, at 0.45 + 0.4 = 0.85 s.
constexpr float kButtonStart = 0.45f;

void SetY(RectTransform& rect, float y) {
    Vec2 p = rect.AnchoredPosition();
    rect.SetAnchoredPosition({p.x, y});
}

}  // namespace

void TutorialPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonPlay)
        ButtonPlay->Initialize(
            manager, [this] { OnButtonClickedPlay(); }, true);
    BuildFadeSequence();
}

void TutorialPanel::PutOffScreen() {
    for (size_t i = 0; i < Steps.size() && i < mStepsInitialPosList.size(); ++i) {
        if (Steps[i]) SetY(*Steps[i], mStepsInitialPosList[i]);
    }
    if (ButtonPlay) {
        if (RectTransform* rect = ButtonPlay->Object().GetComponent<RectTransform>())
            SetY(*rect, mButtonPlayInitialPos);
    }
    if (Background) Utilities::SetTransparecy(Background, 0);
}

void TutorialPanel::BuildFadeSequence() {
    // Each part is a from-to tween so the sequence plays the same way forwards and backwards,
    // however often it is shown.
    mFadeSequence.Kill();
    // Puts the parts at the values their tweens start from, so the picture matches the timeline
    // before it first plays.
    PutOffScreen();
    TweenManager& tweens = GetWorld().Tweens();
    mFadeSequence = tweens.CreateSequence();
    auto slide = [&tweens](RectTransform& rect, float from, float to) {
        // The setter holds a weak handle, so a tween that outlives its rect moves nothing.
        Weak<RectTransform> weak(&rect);
        return tweens
            .To<float>(
                rect.Id(), [from] { return from; },
                [weak](float y) {
                    if (RectTransform* r = weak.Get()) SetY(*r, y);
                },
                to, kSlideSeconds)
            .SetEase(Ease::OutExpo);
    };
    // Start times and positions exist for three cards only. A null card leaves a gap and the
    // others keep their times.
    for (size_t i = 0; i < Steps.size() && i < 3; ++i) {
        if (Steps[i])
            mFadeSequence.Insert(kStepStarts[i], slide(*Steps[i], mStepsInitialPosList[i], mStepsTargetPosList[i]));
        if (i == 0 && Background) {
            Weak<Image> weak(Background);
            mFadeSequence.Insert(kBackgroundStart,
                                 tweens
                                     .To<float>(
                                         Background->Id(), [] { return 0.0f; },
                                         [weak](float a) { Utilities::SetTransparecy(weak.Get(), a); },
                                         kBackgroundAlpha, kBackgroundSeconds)
                                     .SetEase(Ease::OutExpo));
        }
    }
    if (ButtonPlay) {
        if (RectTransform* rect = ButtonPlay->Object().GetComponent<RectTransform>())
            mFadeSequence.Insert(kButtonStart, slide(*rect, mButtonPlayInitialPos, mButtonPlayTargetPos));
    }
    // The finished sequence has to survive, because play runs it backwards and the next show
    // rewinds it. It stays paused until ShowPanel starts it.
    mFadeSequence.SetAutoKill(false).SetTarget(Id());
    mFadeSequence.Pause();
}

void TutorialPanel::FitBook() {
    RectTransform* panel = CachedRectTransform();
    if (!Book || !panel) return;
    const float height = panel->CanvasRect().height;
    // A panel 1872 units high gives 1872 / 2340 = 0.8, and one taller than the book stays at 1. A
    // height of zero also gives 1, which avoids a book scaled to nothing.
    const float scale = height > 0 ? std::min(1.0f, height / BookHeight) : 1.0f;
    Book->GetTransform().SetLocalScale({scale, scale, 1});
}

void TutorialPanel::ShowPanel() {
    UIPanel::ShowPanel();
    FitBook();
    // A start still pending from an earlier press would otherwise hide the panel just shown and
    // start the game.
    mFadeOutCall.Kill();
    mWaitingForPlay = true;
    if (!mFadeSequence.IsActive()) BuildFadeSequence();
    mFadeSequence.Rewind();
    mFadeSequence.PlayForward();
}

void TutorialPanel::HidePanel() { Utilities::Close(CachedCanvasGroup()); }

void TutorialPanel::OnButtonClickedPlay() {
    // Only the flag is checked, so a press during the slide-in counts too and reverses the
    // sequence from where it stands.
    if (!mWaitingForPlay) return;  // one press starts one game
    if (GameManager* gm = GetGameManager(); gm && gm->SoundManager)
        gm->SoundManager->PlayClickSound(ClickSounds::Click);
    FadeOutAnimation();
}

void TutorialPanel::FadeOutAnimation() {
    mWaitingForPlay = false;
    mFadeSequence.PlayBackwards();
    mFadeOutCall.Kill();
    // The wait is fixed, however far the slide-in had come.
    mFadeOutCall = GetWorld().Tweens().DelayedCall(kFadeOutSeconds, [this] { InvokeFadeOut(); });
    mFadeOutCall.SetTarget(Id());
}

void TutorialPanel::InvokeFadeOut() {
    HidePanel();
    if (GameManager* gm = GetGameManager()) gm->StartGame();
}

void TutorialPanel::OnDestroy() {
    // The delayed call captures this object, so it must not fire after destruction.
    mFadeOutCall.Kill();
    mFadeSequence.Kill();
}

}  // namespace pm
