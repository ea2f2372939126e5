/*
 * Connects a HUD button to its booster's price, claim and running state. Announced prices arrive
 * through BoosterManager's event and are kept in View; a click passes that price to ClaimBooster,
 * whose callback activates the booster. The booster's own start and end events then reach
 * BoosterButton, which hides or shows the shared object through the helper. The helper must sit on
 * the same object, or the button does no more than its base set-up.
 */
#include "boosters/booster_button.h"

#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/world/clone_map.h"
#include "progress/player_manager.h"
#include "ui/ui_manager.h"

namespace pm {

// Only prices announced after this subscription reach the view.
void BoosterButtonHelper::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (!gameManager) return;
    if (gameManager->BoosterManager) {
        gameManager->BoosterManager->OnBoosterValuesChange.Subscribe(this, &BoosterButtonHelper::OnBoosterValuesChange);
        mBoosters = gameManager->BoosterManager;
    }
    if (gameManager->PlayerManager) {
        gameManager->PlayerManager->OnCoinCountChanged.Subscribe(this, &BoosterButtonHelper::OnCoinCountChanged);
        mPlayer = gameManager->PlayerManager;
    }
}

void BoosterButtonHelper::OnDestroy() {
    if (BoosterManager* boosters = mBoosters.Get()) {
        boosters->OnBoosterValuesChange.Unsubscribe(this, &BoosterButtonHelper::OnBoosterValuesChange);
    }
    if (PlayerManager* player = mPlayer.Get()) {
        player->OnCoinCountChanged.Unsubscribe(this, &BoosterButtonHelper::OnCoinCountChanged);
    }
}

// Points a cloned helper's view at the clone's own icon and labels; otherwise it would go on
// changing those of the object it was copied from.
void BoosterButtonHelper::RemapReferences(const CloneMap& map) {
    map.Remap(View.RewardedIcon);
    map.Remap(View.PriceText);
    map.Remap(View.EffectValueText);
}

void BoosterButtonHelper::OnBoosterValuesChange(BoosterType type, int price, float multiplier, float duration) {
    // The event is shared by all boosters, so announcements for other types are dropped here.
    if (type != View.BoosterType) return;
    View.mPrice = price;
    // The button shows a coin price as it is; the next coin change checks what the player has.
    if (price == 0) {
        SetAsFree();
    } else if (price == -1) {
        SetAsRewarded();
    } else {
        SetAsPrice(price);
    }
    View.ShowEffect(multiplier, duration);
}

void BoosterButtonHelper::OnCoinCountChanged(int /*coins*/) { View.OnCoinCountChanged(GetGameManager()); }

void BoosterButtonHelper::OnButtonClicked() {
    // A claim may finish after the helper is gone; the weak reference turns the callback into a
    // no-op then.
    Weak<BoosterButtonHelper> self(this);
    ClaimBooster(GetGameManager(), View.BoosterType, View.mPrice, &EventManager::SendBoosterButtonTappedEvent, [self] {
        if (BoosterButtonHelper* me = self.Get()) me->Activate();
    });
}

void BoosterButtonHelper::Activate() {
    GameManager* gm = GetGameManager();
    if (!gm || !gm->BoosterManager) return;
    // Sent before ActivateBooster, which raises the level and announces the next price into
    // View.mPrice. A first claim is thus reported with level 0 and the price it was made at.
    if (gm->EventManager)
        gm->EventManager->SendBoosterButtonClaimedEvent(
            View.BoosterType, gm->BoosterManager->GetLevelOfBooster(View.BoosterType), View.mPrice);
    gm->BoosterManager->ActivateBooster(View.BoosterType);
}

void BoosterButtonHelper::Show() {
    Object().SetActive(true);
    Transform& t = GetTransform();
    t.SetLocalScale(Vec3::One() * kPopFromScale);
    ScaleTo(t, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUpdate(true);
}

void BoosterButtonHelper::Hide() { Object().SetActive(false); }

// --- BoosterButton ----------------------------------------------------------------------------

void BoosterButton::Initialize(class UIManager* manager, ClickAction onClick, bool active) {
    CustomButton::Initialize(manager, std::move(onClick), active);
    class BoosterButtonHelper* helper = BoosterButtonHelper();
    GameManager* gm = manager ? manager->GetGameManager() : nullptr;
    SetGameManager(gm);
    if (!helper) return;
    helper->Initialize(gm);
    // Kept in the button so OnDestroy can find the booster without asking the helper component
    // again.
    mType = helper->Type();
    BoosterManager* boosters = gm ? gm->BoosterManager : nullptr;
    BoosterBase* booster = boosters ? boosters->GetBooster(mType) : nullptr;
    if (!booster) return;
    booster->OnActive.Subscribe(this, &BoosterButton::OnBoosterActive);
    booster->OnDeactive.Subscribe(this, &BoosterButton::OnBoosterDeactive);
    // Set only once both subscriptions exist, so OnDestroy finds no manager, and removes nothing,
    // when set-up stopped early.
    mBoosters = boosters;
}

void BoosterButton::OnDestroy() {
    BoosterManager* boosters = mBoosters.Get();
    BoosterBase* booster = boosters ? boosters->GetBooster(mType) : nullptr;
    if (!booster) return;
    booster->OnActive.Unsubscribe(this, &BoosterButton::OnBoosterActive);
    booster->OnDeactive.Unsubscribe(this, &BoosterButton::OnBoosterDeactive);
}

void BoosterButton::OnBoosterActive(float /*time*/) {
    if (class BoosterButtonHelper* helper = BoosterButtonHelper()) helper->Hide();
}

// Also runs when a booster that was not running is deactivated, so a caller that wants the button
// gone must hide it after Deactivate.
void BoosterButton::OnBoosterDeactive() {
    if (class BoosterButtonHelper* helper = BoosterButtonHelper()) helper->Show();
}

}  // namespace pm
