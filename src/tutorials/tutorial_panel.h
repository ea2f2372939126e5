// TutorialPanel: the picture book shown before the first level. Three step cards and a play
// button slide in from below; play slides them out again and starts the game once they are
// gone (0.8 s of game time after the press).
//
// The cards and the button sit in a book laid out for a tall phone (BookHeight canvas units);
// on a shorter screen the book is scaled down as a whole so every card and the button stay on
// screen at the positions the slide-in animates.
#pragma once

#include <array>
#include <vector>

#include "platform/animation/tween.h"
#include "ui/ui_panel.h"

namespace pm {

class CustomButton;
class Image;
class RectTransform;

class TutorialPanel final : public UIPanel {
    PM_COMPONENT(TutorialPanel)
public:
    using UIPanel::Initialize;

    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kFadeOutSeconds = 0.8f;  // from play to the game's start
    static constexpr float kBackgroundAlpha = 0.6f;
    static constexpr float BookHeight = 2340;  // canvas units the book is laid out for

    // --- Set in the scene ---
    CustomButton* ButtonPlay = nullptr;
    std::vector<RectTransform*> Steps;  // the three cards, top to bottom
    Image* Background = nullptr;        // dims the field behind the book
    RectTransform* Book = nullptr;      // holds the cards and the button; may be null

    // Vertical anchored positions off screen and in place, canvas units.
    std::array<float, 3> mStepsInitialPosList{-1700, -2355, -3000};
    std::array<float, 3> mStepsTargetPosList{750, 100, -550};
    float mButtonPlayInitialPos = -3500;
    float mButtonPlayTargetPos = -1040;

    void Initialize(class UIManager* manager) override;
    // Base show, then the slide-in from the start.
    void ShowPanel() override;
    void HidePanel() override;

    void OnButtonClickedPlay();
    // Slides everything out and starts the game 0.8 s later.
    void FadeOutAnimation();
    void InvokeFadeOut();

    // True while the slide-in or slide-out runs.
    bool IsSliding() const { return mFadeSequence.IsPlaying(); }
    // True once the slide-in has finished and play has not been pressed.
    bool IsWaitingForPlay() const { return mWaitingForPlay && !mFadeSequence.IsPlaying(); }

protected:
    void OnDestroy() override;

private:
    void BuildFadeSequence();
    void PutOffScreen();
    void FitBook();

    SequenceHandle mFadeSequence;
    TweenHandle mFadeOutCall;
    bool mWaitingForPlay = false;
};

}  // namespace pm
