/*
 * Runs the upgrade row and the merge button, from deciding how a merge can be paid for to carrying
 * it out. Manager events about coins, upgrades and holes lead to UpdateButtonInteraction, which
 * picks coins or a video and stores the choice in mPurchaseType; a press on the merge button then
 * follows that choice. The coin path pays at once, the video path waits for a callback, and both
 * finish in MergeHolesNow. mMergeShown remembers whether the button is out, so repeated merge news
 * does not restart its slide.
 */
#include "ui/incremental_panel.h"

#include <string>

#include "ads/event_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "progress/player_manager.h"
#include "ui/custom_button.h"
#include "ui/effected_incremental_panel.h"
#include "ui/incremental_rewarded.h"
#include "ui/incremental_ui.h"
#include "upgrades/incremental_manager.h"
#include "util/utilities.h"

namespace pm {

namespace {

constexpr float kMergeSlideSeconds = 0.3f;
constexpr float kMergeScaleSeconds = 0.1f;
constexpr float kMergePulseScale = 1.12f;  // pointing at the merge button: two beats
constexpr float kMergePulseSeconds = 0.15f;
constexpr float kBadgeScaleSeconds = 0.25f;

}  // namespace

void IncrementalPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    GameManager* gm = GetGameManager();
    // A second Initialize must not subscribe twice, so a hub already recorded skips the whole
    // block. The weak members record whom the panel subscribed to, and OnDestroy unsubscribes from
    // those still alive.
    if (gm && !mSubscribedHub) {
        gm->OnStartGame.Subscribe(this, &IncrementalPanel::OnStartGame);
        gm->OnInfoViewActive.Subscribe(this, &IncrementalPanel::OnInfoViewActive);
        mSubscribedHub = gm;
        if (gm->HoleManager) {
            gm->HoleManager->OnHolesCanMerge.Subscribe(this, &IncrementalPanel::OnHolesCanMerge);
            mSubscribedHoles = gm->HoleManager;
        }
        if (gm->IncrementalManager) {
            gm->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &IncrementalPanel::OnIncrementalUpgraded);
            mSubscribedIncremental = gm->IncrementalManager;
        }
        if (gm->PlayerManager) {
            gm->PlayerManager->OnCoinCountChanged.Subscribe(this, &IncrementalPanel::OnCoinCountChanged);
            mSubscribedPlayer = gm->PlayerManager;
        }
        Weak<IncrementalPanel> self(this);
        mGalaxyListener.Listen(gm, Id(), [self] {
            if (IncrementalPanel* me = self.Get()) me->OnGalaxyChanged();
        });
    }
    InitializeCustomOptions();
}

void IncrementalPanel::InitializeCustomOptions() {
    if (ButtonMerge) {
        Weak<IncrementalPanel> self(this);
        ButtonMerge->Initialize(
            UIManager,
            [self] {
                if (IncrementalPanel* me = self.Get()) me->OnButtonMergeClicked();
            },
            true);
    }
    HideMergeButton();
    for (IncrementalUI* button : IncrementalUIList) {
        if (!button) continue;
        button->Initialize(GetGameManager());
        button->OnPurchased.Subscribe(this, &IncrementalPanel::OnUpgradePurchased);
    }
    // mPurchaseType begins as Free, which the merge handler refuses; this first refresh replaces
    // it with Coin or Rewarded.
    UpdateButtonInteraction();
}

void IncrementalPanel::OnDestroy() {
    if (GameManager* gm = mSubscribedHub.Get()) {
        gm->OnStartGame.Unsubscribe(this, &IncrementalPanel::OnStartGame);
        gm->OnInfoViewActive.Unsubscribe(this, &IncrementalPanel::OnInfoViewActive);
    }
    if (HoleManager* holes = mSubscribedHoles.Get())
        holes->OnHolesCanMerge.Unsubscribe(this, &IncrementalPanel::OnHolesCanMerge);
    if (IncrementalManager* im = mSubscribedIncremental.Get())
        im->OnIncrementalUpgraded.Unsubscribe(this, &IncrementalPanel::OnIncrementalUpgraded);
    if (PlayerManager* player = mSubscribedPlayer.Get())
        player->OnCoinCountChanged.Unsubscribe(this, &IncrementalPanel::OnCoinCountChanged);
    mGalaxyListener.Stop();
}

// Priced from the present Merge level, so the answer can differ once MergeHolesNow has upgraded
// it; code that charges must read the price first.
int IncrementalPanel::GetCost() const {
    const GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::IncrementalManager)) return 0;
    const IncrementalManager& im = *gm->IncrementalManager;
    return im.NeededMoney(im.GetIncrementalLevel(IncrementalType::Merge), IncrementalType::Merge);
}

int IncrementalPanel::MergeLevel() const {
    const GameManager* gm = GetGameManager();
    return gm && gm->IncrementalManager ? gm->IncrementalManager->GetIncrementalLevel(IncrementalType::Merge) : 0;
}

bool IncrementalPanel::HasEnoughMoney() const {
    const GameManager* gm = GetGameManager();
    return gm && gm->PlayerManager && gm->PlayerManager->GetTotalCoinCount() >= GetCost();
}

// The flag is set even without a button, because OnHolesCanMerge compares against it. The scale
// runs on the transform and the slide on the rect, so both are cleared of a hide still under way.
// From fully hidden, the button rises 300 units, from -840 to -540, in 0.3 s.
void IncrementalPanel::ShowMergeButton() {
    mMergeShown = true;
    if (!ButtonMerge) return;
    RectTransform* rect = ButtonMerge->GetComponent<RectTransform>();
    KillTweens(ButtonMerge->GetTransform());
    if (rect) {
        KillTweens(*rect);
        AnchorPosYTo(*rect, kMergeShownY, kMergeSlideSeconds).SetEase(Ease::OutBack);
    }
    ScaleTo(ButtonMerge->GetTransform(), 1.0f, kMergeScaleSeconds).SetEase(Ease::OutExpo);
}

void IncrementalPanel::HideMergeButton() {
    mMergeShown = false;
    if (!ButtonMerge) return;
    RectTransform* rect = ButtonMerge->GetComponent<RectTransform>();
    KillTweens(ButtonMerge->GetTransform());
    if (rect) {
        KillTweens(*rect);
        AnchorPosYTo(*rect, kMergeHiddenY, kMergeSlideSeconds).SetEase(Ease::InBack);
    }
    ScaleTo(ButtonMerge->GetTransform(), 0.0f, kMergeScaleSeconds).SetEase(Ease::InExpo);
}

void IncrementalPanel::PointToMerge() {
    if (!mMergeShown || !ButtonMerge) return;
    Transform& button = ButtonMerge->GetTransform();
    // From rest, so pulses that overlap never leave it enlarged; a slide out kills it.
    KillTweens(button);
    // The kill may have stopped ShowMergeButton's growth from 0 partway, so the scale is put at 1
    // by hand.
    button.SetLocalScale(Vec3::One());
    // Four yoyo legs go from 1 to 1.12, back, up and back again, 0.6 s in all. The count must stay
    // even for the button to end at scale 1.
    ScaleTo(button, kMergePulseScale, kMergePulseSeconds).SetEase(Ease::OutQuad).SetLoops(4, LoopType::Yoyo);
}

void IncrementalPanel::OnInfoViewActive(bool isActive) {
    if (isActive)
        HidePanel();
    else
        ShowPanel();
}

void IncrementalPanel::OnHolesCanMerge(bool canMerge) {
    // Holes leave one at a time during a merge; only a change of the answer moves the button.
    if (canMerge != mMergeShown) {
        if (canMerge)
            ShowMergeButton();
        else
            HideMergeButton();
    }
    // Runs even when the button did not move, so the merge price and the upgrade buttons are
    // refreshed on each report from the holes.
    UpdateButtonInteraction();
    for (IncrementalUI* button : IncrementalUIList) {
        if (button) button->UpdateData();
    }
}

void IncrementalPanel::OnGalaxyChanged() {
    UpdateAllIncrementals();
    // Hides without asking mMergeShown and leaves it false, so the next OnHolesCanMerge(true)
    // counts as a change and brings the button back.
    HideMergeButton();
    UpdateButtonInteraction();
}

void IncrementalPanel::OnIncrementalUpgraded(IncrementalType /*type*/) { UpdateButtonInteraction(); }
void IncrementalPanel::OnCoinCountChanged(int /*change*/) { UpdateButtonInteraction(); }

void IncrementalPanel::UpdateAllIncrementals() {
    for (IncrementalUI* button : IncrementalUIList) {
        if (button) button->UpdateData();
    }
}

void IncrementalPanel::UpdateButtonInteraction() {
    if (MergeCostText) MergeCostText->SetText("$" + Utilities::ShortenNumber(GetCost()));
    bool interactable;
    // Coins come first, and a video is offered when they fall short. At a price of 338, 400 coins
    // give Coin and an active button; 100 coins give Rewarded with the badge if a video can pay,
    // otherwise Coin with the button disabled.
    if (HasEnoughMoney()) {
        mPurchaseType = PurchaseTypes::Coin;
        interactable = true;
        AnimateRwdButton(false);
    } else if (CanPayUpgradeWithVideo(GetGameManager())) {
        mPurchaseType = PurchaseTypes::Rewarded;
        interactable = true;
        AnimateRwdButton(true);
    } else {
        mPurchaseType = PurchaseTypes::Coin;
        interactable = false;
        AnimateRwdButton(false);
    }
    if (ButtonMerge) ButtonMerge->SetInteractionWithoutColor(interactable);
}

bool IncrementalPanel::IsMergeBadgeShown() const { return RwdIcon && RwdIcon->ActiveSelf(); }

void IncrementalPanel::AnimateRwdButton(bool isActive) {
    // Each coin change ends up here, so an unchanged state returns early and lets a running pop
    // finish.
    if (!RwdIcon || IsMergeBadgeShown() == isActive) return;
    // A grow still running would enlarge the badge again after the hide sets it to zero. That zero
    // also gives the next show a scale to grow from.
    mBadgeTween.Kill();
    if (isActive) {
        mBadgeTween = ScaleTo(RwdIcon->GetTransform(), 1.0f, kBadgeScaleSeconds).SetEase(Ease::OutBack);
    } else {
        RwdIcon->GetTransform().SetLocalScale(Vec3::Zero());
    }
    RwdIcon->SetActive(isActive);
    if (DisabledImage) DisabledImage->SetEnabled(isActive);
}

void IncrementalPanel::OnButtonMergeClicked() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    // Nothing to merge, nothing to pay: a press that races the slide-out buys no empty merge.
    if (MissingManagers(gm, &GameManager::HoleManager) || gm->HoleManager->GetMergeLevel() == -1) return;
    // Read before the merge, since MergeHolesNow upgrades the level that both events report.
    const int level = MergeLevel();
    if (gm->EventManager) {
        const int price = mPurchaseType == PurchaseTypes::Rewarded ? -1 : GetCost();
        gm->EventManager->SendIncrementalButtonTappedEvent(IncrementalType::Merge, level, price);
    }
    if (mPurchaseType == PurchaseTypes::Rewarded) {
        // The panel may be destroyed while the video runs, so the callback holds it weakly. This
        // path claims and merges nothing until the callback.
        Weak<IncrementalPanel> self(this);
        ShowUpgradeVideo(gm, [self] {
            if (IncrementalPanel* me = self.Get()) me->OnRewardedMergeWatched();
        });
        return;
    }
    if (mPurchaseType != PurchaseTypes::Coin) return;  // not refreshed yet: nothing to pay with
    // A press that lands between a coin change and the next refresh must still be covered.
    if (!HasEnoughMoney()) {
        UpdateButtonInteraction();
        return;
    }
    int price = GetCost();
    if (gm->EventManager) gm->EventManager->SendIncrementalClaimedEvent(IncrementalType::Merge, level, price);
    if (gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(-price);
    if (gm->EventManager) {
        gm->EventManager->SendMoneyTransaction(
            -price, std::string(Constants::INCREMENTAL).append(IncrementalTypeName(IncrementalType::Merge)));
    }
    MergeHolesNow();
}

void IncrementalPanel::OnRewardedMergeWatched() {
    GameManager* gm = GetGameManager();
    // The holes may have changed while the video ran, so the merge is checked again; if none is
    // left, the handler ends with no claim event and no upgrade.
    if (MissingManagers(gm, &GameManager::HoleManager) || gm->HoleManager->GetMergeLevel() == -1) return;
    if (gm->EventManager) gm->EventManager->SendIncrementalClaimedEvent(IncrementalType::Merge, MergeLevel(), -1);
    MergeHolesNow();
}

// Shared end of both payment paths. It neither charges nor checks that a merge exists, so callers
// must have settled both.
void IncrementalPanel::MergeHolesNow() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (gm->HoleManager) gm->HoleManager->HolesMerged();
    if (gm->IncrementalManager) gm->IncrementalManager->UpgradeIncremental(IncrementalType::Merge);
    if (ButtonMerge) FeedPurchase(IncrementalType::Merge, ButtonMerge->Object());
}

void IncrementalPanel::OnUpgradePurchased(IncrementalType type, IncrementalUI* button) {
    if (button) FeedPurchase(type, button->Object());
}

// Purely visual: a missing strip or rect ends it early and leaves the purchase as it is. The image
// starts at the centre of the bought button's canvas rectangle.
void IncrementalPanel::FeedPurchase(IncrementalType type, const GameObject& button) {
    if (!FeedbackPanel) return;
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return;
    FeedbackPanel->AddUpgradeImageFromCanvas(type, rect->CanvasRect().Center());
}

void IncrementalPanel::RemapReferences(const CloneMap& map) {
    UIPanel::RemapReferences(map);
    map.Remap(ButtonMerge);
    map.Remap(MergeCostText);
    map.Remap(RwdIcon);
    map.Remap(DisabledImage);
    // Bound by reference so that Remap rewrites the pointers in the vector itself and not copies
    // of them.
    for (IncrementalUI*& button : IncrementalUIList) map.Remap(button);
    map.Remap(FeedbackPanel);
}

}  // namespace pm
