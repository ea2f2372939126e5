// MessageBroadcastPanel: a short text that pops up over everything and goes by itself
// ("WAIT FOR ACTIVE BOOSTER TO COMPLETE!", "Ads not ready...").
//
// Pop: the label grows from 0.75 to 0.9 in 1 s (in-out back), Shrink: from 0.9 to 0.75 in 1 s
// (the default easing); either holds 0.25 s and then hides the panel. Both run on real time, so
// a message still plays while the game is paused. A new message replaces the one on screen at
// once; the replaced one never hides the panel.
#pragma once

#include <string_view>

#include "platform/animation/tween.h"
#include "ui/panels.h"
#include "ui/ui_panel.h"

namespace pm {

class TextLabel;

class MessageBroadcastPanel final : public UIPanel {
    PM_COMPONENT(MessageBroadcastPanel)
public:
    using UIPanel::Initialize;

    TextLabel* TextMessage = nullptr;  // set in the scene

    void Initialize(class UIManager* manager) override;

    // Pop or Shrink; any other value does nothing.
    void OutputMessage(std::string_view message, MessageAnimation animation);
    void Pop(std::string_view message);
    void Shrink(std::string_view message);

    static constexpr float kSmallScale = 0.75f;
    static constexpr float kLargeScale = 0.9f;
    static constexpr float kAnimationSeconds = 1.0f;
    static constexpr float kHoldSeconds = 0.25f;

protected:
    void OnDestroy() override { mSequence.Kill(); }

private:
    void Play(std::string_view message, float fromScale, float toScale, bool popEase);

    SequenceHandle mSequence;
};

}  // namespace pm
