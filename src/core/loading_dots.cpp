#include "core/loading_dots.h"

#include <algorithm>

#include "platform/ui/text_label.h"
#include "platform/world/world.h"

namespace pm {

const char* LoadingDotsText(int dots) {
    static constexpr const char* kTexts[] = {"", ".", "..", "..."};
    return kTexts[std::clamp(dots, 0, 3)];
}

TweenHandle StartLoadingDots(TextLabel& label, float cycleSeconds) {
    label.SetText(LoadingDotsText(0));
    TextLabel* target = &label;
    // The tweened value is the share of the cycle, 0..1; each quarter shows one more dot.
    return label.GetWorld()
        .Tweens()
        .To<float>(
            label.Id(), [] { return 0.0f; },
            [target](float share) { target->SetText(LoadingDotsText(static_cast<int>(share * 4.0f))); }, 1.0f,
            cycleSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

}  // namespace pm
