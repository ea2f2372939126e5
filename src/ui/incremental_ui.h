// IncrementalUI: one upgrade button of the bottom row — "Lv. N", "$price", a rewarded-video
// badge when the player is short of coins and videos may pay, "MAX" at the last level.
//
//   IncrementalUI& income = ...;            // authored under the upgrade panel
//   income.mIncrementalType = IncrementalType::Income;
//   income.Initialize(hub);                 // the panel does this for every button
//   income.OnPurchased.Subscribe(...);      // a level was bought (coins or video)
//
// Every refresh recomputes how the next purchase is paid (PurchaseType()). Pressing pays with
// coins at once, or shows a rewarded video and buys on success only.
#pragma once

#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"
#include "ui/purchase_types.h"
#include "upgrades/incremental_data.h"
#include "upgrades/incremental_type.h"

namespace pm {

class IncrementalCustomButton;
class HoleManager;
class PlayerManager;

class IncrementalUI : public CustomBehaviour {
    PM_COMPONENT(IncrementalUI)
public:
    // --- Authored on the button ---
    TextLabel* mLevelText = nullptr;  // "Lv. 3"; empty at MAX
    TextLabel* mMoneyText = nullptr;  // "$1.2K" or "MAX"
    GameObject* mRwdIcon = nullptr;   // the video badge; shown (and scaled in) while a video pays
    Image* mDisabledImage = nullptr;  // overlay drawn exactly while the badge shows
    IncrementalCustomButton* mIncrementalButton = nullptr;
    IncrementalType mIncrementalType = IncrementalType::HoleAdd;
    // Price label tint when the price can be paid, and when it cannot (no coins, no video).
    Color mMoneyColor = Color::White();
    Color mMoneyColorLocked{1.0f, 0.55f, 0.5f, 1};

    // A level was bought and applied: (kind, this button). Feeds the upgrade feedback strip.
    Event<IncrementalType, IncrementalUI*> OnPurchased;

    // Base start-up; wires the button, listens for coin changes and extra holes, then refreshes.
    void Initialize(GameManager* gameManager) override;

    virtual int GetNeededMoney() const;
    // Whether the next level can be bought now, and how (sets PurchaseType()).
    virtual bool CanUpgrade();
    // Buys the next level the way CanUpgrade says: coins now, or a video and then the level.
    virtual void Upgrade();
    virtual void Show() {}
    virtual void Hide() {}

    // At a finite table's MaxLevel.
    bool IsMax() const;
    int CoinCount() const;

    // The player's level of the kind; -1 for kinds without a button level (Merge, HoleIncome).
    int GetLevel() const;
    void GetData();
    void UpdateData() {
        GetData();
        UpdateButton();
    }
    void UpdateButton();
    void AnimateRwdButton(bool isActive);
    void OnButtonClickedUpgrade();

    PurchaseTypes PurchaseType() const { return mPurchaseType; }
    int Level() const { return mLevel; }
    bool IsBadgeShown() const;
    bool IsButtonInteractable() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;
    // Steps after payment: the level, haptics, refresh, the purchase event.
    void CompletePurchase();
    void SetButtonInteractable(bool interactable);

    const IncrementalData* mIncrementalData = nullptr;
    int mLevel = 1;
    PurchaseTypes mPurchaseType = PurchaseTypes::Free;

private:
    void OnCoinCountChanged(int change);
    void OnBoosterExtraHolePurchased();
    void OnRewardedUpgradeWatched();

    Weak<PlayerManager> mSubscribedPlayer;
    Weak<HoleManager> mSubscribedHoles;
    TweenHandle mBadgeTween;
};

// The add-hole button: not offered once four level-1 holes stand (merge them first).
class HoleAddIncrementalUI final : public IncrementalUI {
    PM_COMPONENT(HoleAddIncrementalUI)
public:
    bool CanUpgrade() override;
};

// The new-galaxy button: coins only, behind a lock until the highest hole reaches
// mLevelForNewGalaxy; buying it opens the next galaxy. Without a galaxy manager in the scene it
// stays locked.
class NewGalaxyIncrementalUI final : public IncrementalUI {
    PM_COMPONENT(NewGalaxyIncrementalUI)
public:
    float mLevelForNewGalaxy = 5;  // highest hole level needed
    Image* mLockImage = nullptr;   // drawn over the button until the unlock animation

    void Initialize(GameManager* gameManager) override;
    int GetNeededMoney() const override;
    bool CanUpgrade() override;
    void Upgrade() override;
    // Plays the unlock animation once per run when the holes allow it.
    void Show() override;
    void Hide() override {}

    bool AlreadyShowed() const { return mAlreadyShowed; }
    bool IsLockShown() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void OnHolesMerged(bool isFirstLevelMerge);
    bool GalaxiesAvailable() const;

    SequenceHandle mLockAnimationSequence;
    bool mAlreadyShowed = false;
    Weak<HoleManager> mSubscribedMerges;
};

}  // namespace pm
