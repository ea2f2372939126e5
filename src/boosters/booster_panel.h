// The offer panels: one per booster, opened by the booster when its moment comes. An open offer
// pauses the game, shows what the booster does and its price, and offers a claim button and,
// after "NoThanksTimer" seconds of real time, a no-thanks button.
//
//   booster->ShowBoosterPanel();   // opens hub->UIManager->GetPanel(Panels::SpeedUpBooster) ...
//
// A claim pays as the HUD button does (coins, free, or a rewarded video). The panel closes after
// a successful claim or no-thanks; a refused claim (two timed boosters run) or a video that is
// not there leaves it open. Closing sets the time scale back to 1.
#pragma once

#include <string>
#include <vector>

#include "boosters/booster_price_view.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"
#include "ui/ui_panel.h"

namespace pm {

class BoosterManager;
class CustomButton;
class Image;
class PlayerManager;
class TextLabel;
class Transform;

class BoosterPanel : public UIPanel {
    PM_COMPONENT(BoosterPanel)
public:
    using UIPanel::Initialize;
    static constexpr float kPopFromScale = 0.8f;
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kNoThanksGrowSeconds = 1.0f;

    // --- Set in the scene ---
    BoosterPriceView View;
    TextLabel* DurationText = nullptr;  // optional: "FOR 30 SECONDS"
    TextLabel* DescText = nullptr;      // the before/after description, where the panel has one
    Transform* ButtonTransform = nullptr;
    CustomButton* ClaimButton = nullptr;
    CustomButton* NoThanksButton = nullptr;

    pm::BoosterType Type() const { return View.BoosterType; }
    int Price() const { return View.mPrice; }

    void Initialize(class UIManager* manager) override;
    void ShowPanel() override;
    void HidePanel() override;

    virtual void InitializeCustomOptions();
    virtual void OnBoosterValuesChange(BoosterType type, int value, float multiplier, float duration);
    virtual void OnClickToClaimButton();
    virtual void Activate();
    virtual void OnClickToNoThanksButton();
    void OnCoinCountChanged(int coins);

    // The running reveal of the no-thanks button (for tests).
    const SequenceHandle& NoThanksReveal() const { return mOpenNoThanksButtonsSequence; }

protected:
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;
    // The money per second after the booster, for the description; negative: no description.
    virtual float ValueAfter(float /*rate*/) const { return -1; }
    // Fills what the panel shows before it opens.
    virtual void PrepareContent() { SetDescValue(); }
    void SetDescValue();

    SequenceHandle mOpenNoThanksButtonsSequence;
    Weak<BoosterManager> mBoosters;
    Weak<PlayerManager> mPlayer;
};

class SpeedUpBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(SpeedUpBoosterPanel)
protected:
    float ValueAfter(float rate) const override;
};

class IncomeBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(IncomeBoosterPanel)
protected:
    float ValueAfter(float rate) const override;
};

class PowerBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(PowerBoosterPanel)
protected:
    float ValueAfter(float rate) const override;
};

// Auto tap holds the tap speed-up on: twice the rate, whatever its effect value.
class AutoTapBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(AutoTapBoosterPanel)
protected:
    float ValueAfter(float rate) const override { return rate + rate; }
};

class GoldenFishBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(GoldenFishBoosterPanel)
};

class AllHolesUpgradeBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(AllHolesUpgradeBoosterPanel)
};

class FeverModeBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(FeverModeBoosterPanel)
};

// The hole the booster gives: its picture and level (one above the last merge) and what it earns.
class ExtraHoleBoosterPanel final : public BoosterPanel {
    PM_COMPONENT(ExtraHoleBoosterPanel)
public:
    struct HoleSprite {
        std::string sprite;  // built-in sprite name
        Color color = Color::White();
    };
    std::vector<HoleSprite> spritesHole;  // by hole level - 2 (the first is a level-2 hole)
    Image* Icon = nullptr;
    TextLabel* LevelText = nullptr;
    TextLabel* EarnRewardText = nullptr;

protected:
    void PrepareContent() override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace pm
