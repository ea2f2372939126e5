/*
 * Sells upgrade levels from buttons and keeps each button's labels, badge and enabled state in
 * step with coins and holes. A refresh runs GetData, which caches the level and its table, and
 * then UpdateButton, which draws from that cache and asks the virtual CanUpgrade; the order
 * matters because the drawing does not reread the level. CanUpgrade also stores the way of
 * payment, and the badge, the tap event and Upgrade read it afterwards. Coin and video purchases
 * meet in CompletePurchase, which raises the level, refreshes and then tells subscribers. The two
 * derived buttons tighten CanUpgrade, and the galaxy one adds a lock and its own price.
 */
#include "ui/incremental_ui.h"

#include <string>

#include "ads/event_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "ui/incremental_custom_button.h"
#include "ui/incremental_galaxy.h"
#include "ui/incremental_rewarded.h"
#include "upgrades/incremental_manager.h"
#include "util/utilities.h"

namespace pm {

namespace {

constexpr float kBadgeScaleSeconds = 0.25f;

}  // namespace

// --- IncrementalUI ----------------------------------------------------------------------------

void IncrementalUI::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (mIncrementalButton) {
        class UIManager* ui = gameManager ? gameManager->UIManager : nullptr;
        // The callback is kept by the button, so it holds a weak handle and does nothing once this
        // component is gone.
        Weak<IncrementalUI> self(this);
        mIncrementalButton->Initialize(
            ui,
            [self] {
                if (IncrementalUI* me = self.Get()) me->OnButtonClickedUpgrade();
            },
            true);
    }
    // The weak handle does two jobs: it stops a second Initialize from subscribing twice, and it
    // remembers which manager OnDestroy has to unsubscribe from.
    if (gameManager && gameManager->PlayerManager && !mSubscribedPlayer) {
        gameManager->PlayerManager->OnCoinCountChanged.Subscribe(this, &IncrementalUI::OnCoinCountChanged);
        mSubscribedPlayer = gameManager->PlayerManager;
    }
    if (gameManager && gameManager->HoleManager && !mSubscribedHoles) {
        gameManager->HoleManager->OnBoosterExtraHolePurchased.Subscribe(this,
                                                                        &IncrementalUI::OnBoosterExtraHolePurchased);
        mSubscribedHoles = gameManager->HoleManager;
    }
    GetData();
    UpdateButton();
}

// Unsubscribes from the managers remembered at start-up instead of asking the game manager again.
// A manager destroyed earlier yields null and is skipped.
void IncrementalUI::OnDestroy() {
    if (PlayerManager* player = mSubscribedPlayer.Get())
        player->OnCoinCountChanged.Unsubscribe(this, &IncrementalUI::OnCoinCountChanged);
    if (HoleManager* holes = mSubscribedHoles.Get())
        holes->OnBoosterExtraHolePurchased.Unsubscribe(this, &IncrementalUI::OnBoosterExtraHolePurchased);
}

void IncrementalUI::OnCoinCountChanged(int /*change*/) { UpdateData(); }
void IncrementalUI::OnBoosterExtraHolePurchased() { UpdateData(); }

// Prices the level held by the manager, not the cached mLevel, so the result is current even
// before GetData has run.
int IncrementalUI::GetNeededMoney() const {
    const GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::IncrementalManager)) return 0;
    const IncrementalManager& im = *gm->IncrementalManager;
    return im.NeededMoney(im.GetIncrementalLevel(mIncrementalType), mIncrementalType);
}

// An infinite table has no maximum. With MaxLevel 10, level 9 can still be sold and level 10 is
// the end. A missing table gives false here, which is why UpdateButton tests the table itself.
bool IncrementalUI::IsMax() const {
    return mIncrementalData && !mIncrementalData->IsInfinity && mLevel >= mIncrementalData->MaxLevel;
}

int IncrementalUI::CoinCount() const {
    const GameManager* gm = GetGameManager();
    return gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
}

int IncrementalUI::GetLevel() const {
    const GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::IncrementalManager)) return -1;
    switch (mIncrementalType) {
        case IncrementalType::Merge:
        case IncrementalType::HoleIncome: return -1;  // no button shows these levels
        default: return gm->IncrementalManager->GetIncrementalLevel(mIncrementalType);
    }
}

void IncrementalUI::GetData() {
    mLevel = GetLevel();
    const GameManager* gm = GetGameManager();
    mIncrementalData =
        gm && gm->IncrementalManager ? gm->IncrementalManager->GetIncrementalData(mIncrementalType) : nullptr;
}

// Coins go before video: at a price of 100, a player with 100 coins pays coins, while one with 99
// is offered a video if that is possible. Callers rely on the side effect on mPurchaseType, so
// call this before reading it; at the maximum level it returns early and leaves the old value.
bool IncrementalUI::CanUpgrade() {
    if (IsMax()) return false;
    if (CoinCount() >= GetNeededMoney()) {
        mPurchaseType = PurchaseTypes::Coin;
        return true;
    }
    // A new galaxy is excluded from video payment, so a shortage of coins refuses it.
    if (mIncrementalType != IncrementalType::NewGalaxy && CanPayUpgradeWithVideo(GetGameManager())) {
        mPurchaseType = PurchaseTypes::Rewarded;
        return true;
    }
    // Clears a Rewarded left by an earlier refresh, since the tap event reads this field even when
    // nothing can be bought.
    mPurchaseType = PurchaseTypes::Coin;
    return false;
}

void IncrementalUI::UpdateButton() {
    // A kind without a table has no next level to sell.
    bool hasLevels = mIncrementalData && (mIncrementalData->IsInfinity || mLevel < mIncrementalData->MaxLevel);
    if (hasLevels) {
        // The label is one above the stored level: level 2 reads "Lv. 3".
        if (mLevelText) mLevelText->SetText("Lv. " + std::to_string(mLevel + 1));
        // Enabled first and switched off again below if CanUpgrade refuses, so a button locked by
        // an earlier refresh comes back once the price can be met.
        SetButtonInteractable(true);
        if (mMoneyText) mMoneyText->SetText("$" + Utilities::ShortenNumber(GetNeededMoney()));
        // This virtual call both answers and sets mPurchaseType, so it has to come before the
        // badge is chosen in the next line.
        if (CanUpgrade()) {
            AnimateRwdButton(mPurchaseType == PurchaseTypes::Rewarded);
            if (mMoneyText) mMoneyText->SetColor(mMoneyColor);
        } else {
            AnimateRwdButton(false);
            SetButtonInteractable(false);
            if (mMoneyText) mMoneyText->SetColor(mMoneyColorLocked);
        }
    } else {
        // Reached at the last level and also when the kind has no table; both show the maximum
        // text in the normal colour.
        SetButtonInteractable(false);
        AnimateRwdButton(false);
        if (mLevelText) mLevelText->SetText("");
        if (mMoneyText) {
            mMoneyText->SetText(Constants::MAX);
            mMoneyText->SetColor(mMoneyColor);
        }
    }
}

void IncrementalUI::SetButtonInteractable(bool interactable) {
    if (mIncrementalButton) mIncrementalButton->SetInteractionWithoutColor(interactable);
}

bool IncrementalUI::IsButtonInteractable() const { return mIncrementalButton && mIncrementalButton->IsInteractable(); }

bool IncrementalUI::IsBadgeShown() const { return mRwdIcon && mRwdIcon->ActiveSelf(); }

void IncrementalUI::AnimateRwdButton(bool isActive) {
    // Refreshes come with each coin change, so an unchanged state must leave at once or the
    // scale-in would restart every time.
    if (!mRwdIcon || IsBadgeShown() == isActive) return;
    Transform& badge = mRwdIcon->GetTransform();
    // A scale-in still running would otherwise go on growing the badge after it was set to zero.
    mBadgeTween.Kill();
    if (isActive) {
        mBadgeTween = ScaleTo(badge, 1.0f, kBadgeScaleSeconds).SetEase(Ease::OutBack);
    } else {
        // Zero is also the starting size for the next scale-in.
        badge.SetLocalScale(Vec3::Zero());
    }
    mRwdIcon->SetActive(isActive);
    if (mDisabledImage) mDisabledImage->SetEnabled(isActive);
}

void IncrementalUI::OnButtonClickedUpgrade() {
    // The purchase type of the last refresh decides the price reported: coins, or -1 for a video.
    GameManager* gm = GetGameManager();
    // The tap is reported before Upgrade decides, so a press that ends up buying nothing is
    // reported too.
    if (gm && gm->EventManager) {
        const int price = mPurchaseType == PurchaseTypes::Rewarded ? -1 : GetNeededMoney();
        gm->EventManager->SendIncrementalButtonTappedEvent(mIncrementalType, GetLevel(), price);
    }
    Upgrade();
}

void IncrementalUI::Upgrade() {
    // Asks again because coins or holes may have changed since the last refresh, and because the
    // branch below needs a fresh mPurchaseType.
    if (!CanUpgrade()) return;
    GameManager* gm = GetGameManager();
    if (mPurchaseType == PurchaseTypes::Rewarded) {
        // No coins are taken on this path. The level comes from the callback, which may run much
        // later, so it checks that the button still exists.
        Weak<IncrementalUI> self(this);
        ShowUpgradeVideo(gm, [self] {
            if (IncrementalUI* me = self.Get()) me->OnRewardedUpgradeWatched();
        });
        return;
    }
    // The price is read once: paying first refreshes every button at the old level.
    int price = GetNeededMoney();
    // Sent before the level is raised, so GetLevel reports the level the player is buying from.
    if (gm && gm->EventManager) gm->EventManager->SendIncrementalClaimedEvent(mIncrementalType, GetLevel(), price);
    // The coin change can refresh this very button and rewrite mPurchaseType. That is harmless to
    // this purchase because the branch and the price are already fixed.
    if (gm && gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(-price);
    if (gm && gm->EventManager) {
        gm->EventManager->SendMoneyTransaction(
            -price, std::string(Constants::INCREMENTAL).append(IncrementalTypeName(mIncrementalType)));
    }
    CompletePurchase();
}

void IncrementalUI::OnRewardedUpgradeWatched() {
    GameManager* gm = GetGameManager();
    // Sent before CompletePurchase for the same reason as on the coin path: the level reported is
    // the old one. The price -1 marks a video.
    if (gm && gm->EventManager) gm->EventManager->SendIncrementalClaimedEvent(mIncrementalType, GetLevel(), -1);
    CompletePurchase();
}

// Expects the payment to be settled and takes nothing itself. The level is raised before the
// refresh so that the labels show the new level and the next price.
void IncrementalUI::CompletePurchase() {
    GameManager* gm = GetGameManager();
    if (gm && gm->IncrementalManager) gm->IncrementalManager->UpgradeIncremental(mIncrementalType);
    if (gm && gm->VibrationsManager) gm->VibrationsManager->PlayVibration(HapticTypes::LightImpact);
    GetData();
    UpdateButton();
    // Raised last, so subscribers find Level() and the labels already up to date.
    OnPurchased.Raise(mIncrementalType, this);
}

void IncrementalUI::RemapReferences(const CloneMap& map) {
    CustomBehaviour::RemapReferences(map);
    map.Remap(mLevelText);
    map.Remap(mMoneyText);
    map.Remap(mRwdIcon);
    map.Remap(mDisabledImage);
    map.Remap(mIncrementalButton);
}

// --- HoleAddIncrementalUI ---------------------------------------------------------------------

bool HoleAddIncrementalUI::CanUpgrade() {
    // Checked before the base rule so that neither coins nor a video can buy a hole while level 1
    // is full.
    const GameManager* gm = GetGameManager();
    if (gm && gm->HoleManager && gm->HoleManager->IsFullHolesOfLevel(1)) {
        mPurchaseType = PurchaseTypes::Coin;
        return false;
    }
    return IncrementalUI::CanUpgrade();
}

// --- NewGalaxyIncrementalUI -------------------------------------------------------------------

namespace {

constexpr float kLockScale = 1.6f;
constexpr float kLockScaleSeconds = 0.3f;
// The fade runs from 0.2 s to 0.4 s and the scaling ends at 0.3 s, so they overlap by 0.1 s and
// the whole unlock takes 0.4 s.
constexpr float kLockFadeStart = 0.2f;
constexpr float kLockFadeSeconds = 0.2f;

}  // namespace

void NewGalaxyIncrementalUI::Initialize(GameManager* gameManager) {
    IncrementalUI::Initialize(gameManager);
    // Needs its own handle: the base class keeps its one private, and it stands for a different
    // event.
    if (gameManager && gameManager->HoleManager && !mSubscribedMerges) {
        gameManager->HoleManager->OnHolesMerged.Subscribe(this, &NewGalaxyIncrementalUI::OnHolesMerged);
        mSubscribedMerges = gameManager->HoleManager;
    }
    // The holes may already be high enough at start-up; without this call the lock would wait for
    // the next merge.
    Show();
}

void NewGalaxyIncrementalUI::OnDestroy() {
    IncrementalUI::OnDestroy();
    if (HoleManager* holes = mSubscribedMerges.Get())
        holes->OnHolesMerged.Unsubscribe(this, &NewGalaxyIncrementalUI::OnHolesMerged);
}

void NewGalaxyIncrementalUI::OnHolesMerged(bool /*isFirstLevelMerge*/) { Show(); }

// Replaces the level-based price everywhere, since the base class's checks, label and payment all
// call this virtual method.
int NewGalaxyIncrementalUI::GetNeededMoney() const {
    const GameManager* gm = GetGameManager();
    return gm && gm->IncrementalManager ? gm->IncrementalManager->GetNewGalaxyPrice() : 0;
}

bool NewGalaxyIncrementalUI::GalaxiesAvailable() const { return pm::GalaxiesAvailable(GetGameManager()); }

bool NewGalaxyIncrementalUI::CanUpgrade() {
    bool can = IncrementalUI::CanUpgrade();
    const GameManager* gm = GetGameManager();
    const HoleManager* holes = gm ? gm->HoleManager : nullptr;
    bool holesReady =
        holes && !holes->CurrentHoles.empty() && mLevelForNewGalaxy <= static_cast<float>(holes->GetHighestHoleLevel());
    // Coins are compared again because the base also says yes to a video when mIncrementalType is
    // another kind. The hole level is inclusive: with the default of 5, a highest hole of 4 is
    // refused and 5 passes.
    return can && CoinCount() >= GetNeededMoney() && holesReady && GalaxiesAvailable();
}

void NewGalaxyIncrementalUI::Upgrade() {
    // The base Upgrade returns silently when it refuses, so without this check the next galaxy
    // would open unpaid.
    if (!CanUpgrade()) return;
    IncrementalUI::Upgrade();
    Hide();
    OpenNextGalaxy(GetGameManager());
}

bool NewGalaxyIncrementalUI::IsLockShown() const { return mLockImage && mLockImage->Object().ActiveSelf(); }

// Has three outcomes: with no holes or no galaxies the lock is switched on, with too low a hole it
// stays as it is, and otherwise the unlock plays.
void NewGalaxyIncrementalUI::Show() {
    if (mAlreadyShowed) return;
    const GameManager* gm = GetGameManager();
    const HoleManager* holes = gm ? gm->HoleManager : nullptr;
    if (!holes || holes->CurrentHoles.empty() || !GalaxiesAvailable()) {
        if (mLockImage) mLockImage->Object().SetActive(true);
        return;
    }
    if (static_cast<float>(holes->GetHighestHoleLevel()) < mLevelForNewGalaxy) return;
    // Set before the animation starts, so merges during it cannot start a second one. Nothing in
    // this class sets it back.
    mAlreadyShowed = true;
    if (!mLockImage) return;
    Image* lock = mLockImage;
    Weak<Image> weakLock(lock);
    mLockAnimationSequence = GetWorld().Tweens().CreateSequence();
    // The lock object stays active until the sequence completes, so IsLockShown remains true while
    // it fades.
    mLockAnimationSequence.Append(ScaleTo(lock->GetTransform(), kLockScale, kLockScaleSeconds).SetEase(Ease::InQuart))
        .Insert(kLockFadeStart, FadeTo(*lock, 0.0f, kLockFadeSeconds))
        .OnComplete([weakLock] {
            if (Image* l = weakLock.Get()) l->Object().SetActive(false);
        });
}

void NewGalaxyIncrementalUI::RemapReferences(const CloneMap& map) {
    IncrementalUI::RemapReferences(map);
    map.Remap(mLockImage);
}

}  // namespace pm
