/*
 * Shows a HUD badge while its booster runs, driven by the booster's start and end events. OnActive
 * shows the badge and starts one linear tween that moves both the fill and the seconds; OnDeactive
 * stops it and hides the badge. BoosterType must stay unchanged after Initialize, since OnDestroy
 * uses it to find the booster again.
 */
#include "boosters/booster_timer.h"

#include <string>

#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"

namespace pm {

void BoosterTimer::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Hidden before the lookup, so a badge whose booster is not found stays hidden.
    Object().SetActive(false);
    BoosterManager* boosters = gameManager ? gameManager->BoosterManager : nullptr;
    BoosterBase* booster = boosters ? boosters->GetBooster(BoosterType) : nullptr;
    if (!booster) return;
    booster->OnActive.Subscribe(this, &BoosterTimer::OnActive);
    booster->OnDeactive.Subscribe(this, &BoosterTimer::OnDeactive);
    mBoosters = boosters;
}

void BoosterTimer::OnDestroy() {
    BoosterManager* boosters = mBoosters.Get();
    BoosterBase* booster = boosters ? boosters->GetBooster(BoosterType) : nullptr;
    if (!booster) return;
    booster->OnActive.Unsubscribe(this, &BoosterTimer::OnActive);
    booster->OnDeactive.Unsubscribe(this, &BoosterTimer::OnDeactive);
}

void BoosterTimer::OnActive(float time) {
    Object().SetActive(true);
    Image* fill = CachedImage();
    TextLabel* text = TimerText;
    // Captures by value because the tween goes on calling it after OnActive has returned. For 30
    // seconds, an amount of 0.95 means 1.5 elapsed, cut to 1, so the label reads 29.
    auto write = [text, time](float amount) {
        if (!text) return;
        // Whole seconds elapsed are taken off the duration: 30 s reads "30" for the first second.
        const float elapsed = (1.0f - amount) * time;
        text->SetText(std::to_string(static_cast<int>(time - static_cast<float>(static_cast<int>(elapsed)))));
    };
    // Writes the full duration now instead of leaving the old text until the first tween step.
    write(1.0f);
    mFillTween = GetWorld()
                     .Tweens()
                     .To<float>(
                         Id(), [] { return 1.0f; },
                         [fill, write](float amount) {
                             if (fill) fill->SetFillAmount(amount);
                             write(amount);
                         },
                         0.0f, time)
                     .SetEase(Ease::Linear);
}

void BoosterTimer::OnDeactive() {
    mFillTween.Kill();
    Object().SetActive(false);
}

}  // namespace pm
