// IncrementalPanel: the upgrade row at the bottom of the game screen, and the merge button that
// slides in above it whenever three holes of a level can merge.
//
//   panel.IncrementalUIList = {&holeAdd, &income, &dropSpeed, &newGalaxy};
//   panel.Initialize(uiManager);      // UIManager does this with every panel
//
// Shown when the game starts, hidden while the info view is on. Every completed purchase
// (upgrade or merge) is handed to the upgrade feedback strip, starting from the button bought.
#pragma once

#include <vector>

#include "platform/animation/tween.h"
#include "platform/world/weak.h"
#include "ui/incremental_galaxy.h"
#include "ui/purchase_types.h"
#include "ui/ui_panel.h"
#include "upgrades/incremental_type.h"

namespace pm {

class CustomButton;
class IncrementalUI;
class EffectedIncrementalPanel;
class HoleManager;
class PlayerManager;
class IncrementalManager;

class IncrementalPanel final : public UIPanel {
    PM_COMPONENT(IncrementalPanel)
public:
    // Merge button slide: anchored Y when shown and hidden (canvas units, relative to the
    // button's anchor), and the motion's timing.
    static constexpr float kMergeShownY = -540;
    static constexpr float kMergeHiddenY = -840;

    // --- Authored in the scene ---
    CustomButton* ButtonMerge = nullptr;
    TextLabel* MergeCostText = nullptr;  // "$338"
    GameObject* RwdIcon = nullptr;       // video badge on the merge button
    Image* DisabledImage = nullptr;      // overlay on the merge button while the badge shows
    std::vector<IncrementalUI*> IncrementalUIList;
    EffectedIncrementalPanel* FeedbackPanel = nullptr;  // optional: the strip fed by purchases

    using UIPanel::Initialize;
    // Base start-up, subscriptions, then the merge button and every upgrade button.
    void Initialize(class UIManager* manager) override;
    void InitializeCustomOptions();

    int GetCost() const;  // price of the next merge
    bool HasEnoughMoney() const;

    void ShowMergeButton();
    void HideMergeButton();
    void UpdateButtonInteraction();
    void AnimateRwdButton(bool isActive);
    void UpdateAllIncrementals();
    void OnButtonMergeClicked();
    // Draws the eye to the merge button while it shows (a short pulse): what to do when the
    // row refuses a hole.
    void PointToMerge();

    // Handlers.
    void OnStartGame() { ShowPanel(); }
    void OnInfoViewActive(bool isActive);
    void OnHolesCanMerge(bool canMerge);
    void OnGalaxyChanged();

    PurchaseTypes MergePurchaseType() const { return mPurchaseType; }
    bool IsMergeButtonShown() const { return mMergeShown; }
    bool IsMergeBadgeShown() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void OnIncrementalUpgraded(IncrementalType type);
    void OnCoinCountChanged(int change);
    void OnUpgradePurchased(IncrementalType type, IncrementalUI* button);
    void MergeHolesNow();
    void OnRewardedMergeWatched();
    int MergeLevel() const;  // the player's Merge level, as analytics reports it
    void FeedPurchase(IncrementalType type, const GameObject& button);

    PurchaseTypes mPurchaseType = PurchaseTypes::Free;
    bool mMergeShown = false;
    TweenHandle mBadgeTween;
    Weak<GameManager> mSubscribedHub;
    Weak<HoleManager> mSubscribedHoles;
    Weak<PlayerManager> mSubscribedPlayer;
    Weak<IncrementalManager> mSubscribedIncremental;
    GalaxyChangedListener mGalaxyListener;
};

}  // namespace pm
