/*
 * Plays one short text at a time on a single label. Both animations end in Play and differ only in
 * scale direction and easing; Play kills the running sequence, shows the panel and builds a new
 * chain of scaling, holding and hiding in mSequence. Hiding is tied to the completion of that
 * chain, so an interrupted message leaves the panel to its successor.
 */
#include "ui/message_broadcast_panel.h"

#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/text_label.h"
#include "platform/world/weak.h"
#include "platform/world/world.h"

namespace pm {

void MessageBroadcastPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    mSequence = GetWorld().Tweens().CreateSequence();
}

void MessageBroadcastPanel::OutputMessage(std::string_view message, MessageAnimation animation) {
    switch (animation) {
        case MessageAnimation::Pop: Pop(message); break;
        case MessageAnimation::Shrink: Shrink(message); break;
        default: break;
    }
}

void MessageBroadcastPanel::Pop(std::string_view message) { Play(message, kSmallScale, kLargeScale, true); }

void MessageBroadcastPanel::Shrink(std::string_view message) { Play(message, kLargeScale, kSmallScale, false); }

void MessageBroadcastPanel::Play(std::string_view message, float fromScale, float toScale, bool popEase) {
    // The replaced message is dropped without completing: its hide step never runs.
    mSequence.Kill(false);
    mSequence = GetWorld().Tweens().CreateSequence();
    ShowPanel();
    if (!TextMessage) return;
    // The start scale is set outright because a killed message may have left the label at any size
    // in between.
    TextMessage->GetTransform().SetLocalScale({fromScale, fromScale, fromScale});
    TextMessage->SetText(message);
    TweenHandle scale = ScaleTo(TextMessage->GetTransform(), toScale, kAnimationSeconds);
    if (popEase) scale.SetEase(Ease::InOutBack);
    // The callback runs after this call has returned, so it holds the panel weakly and does
    // nothing once the panel is gone.
    Weak<MessageBroadcastPanel> self(this);
    mSequence.Append(scale)
        .AppendInterval(kHoldSeconds)
        .OnComplete([self] {
            if (MessageBroadcastPanel* panel = self.Get()) panel->HidePanel();
        })
        .SetUpdate(true);
}

}  // namespace pm
