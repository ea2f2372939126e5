// The HUD's booster buttons. BoosterButtonHelper sits beside the BoosterButton on the same object
// and holds the logic: the announced price in its three modes, and the claim.
//
//   hud: button->Initialize(manager, [helper] { helper->OnButtonClicked(); }, /*active*/ false);
//
// The button hides while its booster runs and pops back (0.8 -> 1 over 0.5 s, OutBack, on real
// time) when it ends. Whether it shows at all is the booster's call (BoosterBase::ShowButton).
#pragma once

#include <string>

#include "boosters/booster_price_view.h"
#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/world/weak.h"
#include "ui/custom_button.h"

namespace pm {

class BoosterManager;
class PlayerManager;

class BoosterButtonHelper final : public CustomBehaviour {
    PM_COMPONENT(BoosterButtonHelper)
public:
    static constexpr float kPopFromScale = 0.8f;
    static constexpr float kPopSeconds = 0.5f;

    BoosterPriceView View;  // type, icon, labels and prefix are scene settings

    pm::BoosterType Type() const { return View.BoosterType; }
    int Price() const { return View.mPrice; }

    void Initialize(GameManager* gameManager) override;
    void OnButtonClicked();
    void Activate();
    void Show();
    void Hide();
    void SetAsFree() { View.SetAsFree(); }
    void SetAsRewarded() { View.SetAsRewarded(); }
    void SetAsPrice(int price) { View.SetAsPrice(price); }

    void OnBoosterValuesChange(BoosterType type, int price, float multiplier, float duration);
    void OnCoinCountChanged(int coins);

protected:
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Weak<BoosterManager> mBoosters;
    Weak<PlayerManager> mPlayer;
};

class BoosterButton final : public CustomButton {
    PM_COMPONENT(BoosterButton)
public:
    using CustomButton::Initialize;

    // The base set-up, then its helper's start and the booster's start / end.
    void Initialize(class UIManager* manager, ClickAction onClick, bool active) override;
    class BoosterButtonHelper* BoosterButtonHelper() {
        return Object().GetComponent<class BoosterButtonHelper>();
    }

    void OnBoosterActive(float time);
    void OnBoosterDeactive();

protected:
    void OnDestroy() override;

private:
    Weak<BoosterManager> mBoosters;
    pm::BoosterType mType = pm::BoosterType::SpeedUp;
};

}  // namespace pm
