/*
 * Drives an offer from price announcement to claim or refusal. Initialize hooks up the buttons and
 * subscribes to price and coin changes, so the labels are kept current while the panel waits.
 * ShowPanel fills the content, pauses the game and reveals the buttons. A claim goes through
 * ClaimBooster, which calls back into Activate once the booster is paid for; Activate and the
 * no-thanks handler both end in HidePanel, which resumes the game. The derived panels differ only
 * in the income they forecast or the content they prepare.
 */
#include "boosters/booster_panel.h"

#include <algorithm>
#include <string>

#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "ui/custom_button.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"
#include "util/utilities.h"

namespace pm {

namespace {

const BoosterRemoteProperties* RemoteOf(const GameManager* gm, BoosterType type) {
    return gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetBoosterRemoteProperties(type) : nullptr;
}

// Falls back to 1 without a remote record, so a forecast built on it equals the current rate.
float RemoteEffectValue(const GameManager* gm, BoosterType type) {
    const BoosterRemoteProperties* props = RemoteOf(gm, type);
    return props ? props->EffectValue : 1.0f;
}

}  // namespace

void BoosterPanel::Initialize(class UIManager* manager) {
    // The base goes first because InitializeCustomOptions relies on the inherited UIManager and
    // game manager.
    UIPanel::Initialize(manager);
    InitializeCustomOptions();
}

void BoosterPanel::InitializeCustomOptions() {
    if (ClaimButton)
        ClaimButton->Initialize(
            UIManager, [this] { OnClickToClaimButton(); }, true);
    if (NoThanksButton)
        NoThanksButton->Initialize(
            UIManager, [this] { OnClickToNoThanksButton(); }, true);
    GameManager* gm = GetGameManager();
    if (!gm) return;
    if (gm->BoosterManager) {
        gm->BoosterManager->OnBoosterValuesChange.Subscribe(this, &BoosterPanel::OnBoosterValuesChange);
        // Kept weakly so that OnDestroy can unsubscribe without going through the game manager,
        // and skips a manager that is already gone.
        mBoosters = gm->BoosterManager;
    }
    if (gm->PlayerManager) {
        gm->PlayerManager->OnCoinCountChanged.Subscribe(this, &BoosterPanel::OnCoinCountChanged);
        mPlayer = gm->PlayerManager;
    }
}

void BoosterPanel::OnDestroy() {
    if (BoosterManager* boosters = mBoosters.Get()) {
        boosters->OnBoosterValuesChange.Unsubscribe(this, &BoosterPanel::OnBoosterValuesChange);
    }
    if (PlayerManager* player = mPlayer.Get())
        player->OnCoinCountChanged.Unsubscribe(this, &BoosterPanel::OnCoinCountChanged);
}

// Each scene pointer of the panel passes through the map, the three inside View included; a
// pointer field added later needs its own line here.
void BoosterPanel::RemapReferences(const CloneMap& map) {
    map.Remap(View.RewardedIcon);
    map.Remap(View.PriceText);
    map.Remap(View.EffectValueText);
    map.Remap(DurationText);
    map.Remap(DescText);
    map.Remap(ButtonTransform);
    map.Remap(ClaimButton);
    map.Remap(NoThanksButton);
}

void BoosterPanel::OnBoosterValuesChange(BoosterType type, int value, float multiplier, float duration) {
    // The manager announces the values of all boosters through one event, so the other types are
    // dropped here.
    if (type != View.BoosterType) return;
    // Stored before the branches because View.OnCoinCountChanged compares the player's coins with
    // mPrice.
    View.mPrice = value;
    if (value == 0) {
        View.SetAsFree();
    } else if (value == -1) {
        View.SetAsRewarded();
    } else {
        // The argument is ignored: the view reads the coin total from the player manager itself.
        OnCoinCountChanged(0);  // short of coins: the video mode at once
    }
    View.ShowEffect(multiplier, duration);
    if (DurationText) DurationText->SetText("FOR " + ShortestNumber(duration) + " SECONDS");
    SetDescValue();
}

void BoosterPanel::OnCoinCountChanged(int /*coins*/) { View.OnCoinCountChanged(GetGameManager()); }

void BoosterPanel::SetDescValue() {
    GameManager* gm = GetGameManager();
    const BoosterRemoteProperties* props = RemoteOf(gm, View.BoosterType);
    // The text stays as it was unless the remote record asks for the comparison. A non-null props
    // also proves that gm is not null, which the HoleManager test relies on.
    if (!DescText || !props || !props->ShouldShowValueDiff || !gm->HoleManager) return;
    const float rate = gm->HoleManager->ShallowSpeedPerSecond();
    const float after = ValueAfter(rate);
    // The base ValueAfter returns -1, so panels without a forecast of their own stop here.
    if (after < 0) return;
    DescText->SetText("<color=red>$" + Utilities::ShortenNumber(rate) + "</color> >> <color=#56A956><b>$" +
                      Utilities::ShortenNumber(after) + "</b></color>");
}

void BoosterPanel::ShowPanel() {
    PrepareContent();
    GameManager* gm = GetGameManager();
    // The no-thanks button waits on real time: the game is paused while the offer is open.
    mOpenNoThanksButtonsSequence.Kill();
    // An earlier reveal has to be killed before this point, or it would go on scaling the button
    // that is now reset to zero.
    if (NoThanksButton) {
        Transform& noThanks = NoThanksButton->GetTransform();
        noThanks.SetLocalScale(Vec3::Zero());
        const float wait =
            gm && gm->RemoteConfigManager ? static_cast<float>(gm->RemoteConfigManager->GetNoThanksTimer()) : 0;
        // With a timer of 3 the button stays at zero size for 3 seconds and is full size after 4.
        // With 0, or without remote config, both steps take no time and it shows at once.
        const float grow = wait > 0 ? kNoThanksGrowSeconds : 0;
        mOpenNoThanksButtonsSequence = GetWorld().Tweens().CreateSequence();
        mOpenNoThanksButtonsSequence.AppendInterval(wait).Append(ScaleTo(noThanks, 1.0f, grow)).SetUpdate(true);
    }
    if (gm) gm->PauseGame();
    if (gm && gm->EventManager)
        gm->EventManager->SendBoosterPopupOpenedEvent(
            View.BoosterType, gm && gm->BoosterManager ? gm->BoosterManager->GetLevelOfBooster(View.BoosterType) : 0,
            View.mPrice);
    if (ButtonTransform) {
        ButtonTransform->SetLocalScale(Vec3::One() * kPopFromScale);
        // Runs from 0.8 to full size, slightly overshooting. SetUpdate(true) keeps it moving
        // although the game was paused above.
        ScaleTo(*ButtonTransform, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetUpdate(true);
    }
    UIPanel::ShowPanel();
}

void BoosterPanel::HidePanel() {
    if (GameManager* gm = GetGameManager()) gm->UnpauseGame();
    UIPanel::HidePanel();
}

void BoosterPanel::OnClickToClaimButton() {
    // A rewarded video can end after the panel is destroyed, so the callback holds a weak
    // reference and does nothing then.
    Weak<BoosterPanel> self(this);
    ClaimBooster(GetGameManager(), View.BoosterType, View.mPrice, &EventManager::SendBoosterPopupClaimButtonTappedEvent,
                 [self] {
                     if (BoosterPanel* me = self.Get()) me->Activate();
                 });
}

void BoosterPanel::Activate() {
    GameManager* gm = GetGameManager();
    if (!gm || !gm->BoosterManager) return;
    // The event goes out before ActivateBooster, which raises the level and announces new values
    // that overwrite View.mPrice. Sent afterwards, it would report the next claim's level and
    // price.
    if (gm->EventManager)
        gm->EventManager->SendBoosterPopupClaimedEvent(
            View.BoosterType, gm->BoosterManager->GetLevelOfBooster(View.BoosterType), View.mPrice);
    gm->BoosterManager->ActivateBooster(View.BoosterType);
    HidePanel();
}

void BoosterPanel::OnClickToNoThanksButton() {
    GameManager* gm = GetGameManager();
    BoosterManager* boosters = gm ? gm->BoosterManager : nullptr;
    if (gm && gm->EventManager)
        gm->EventManager->SendBoosterPopupNoThanksButtonTappedEvent(
            View.BoosterType, boosters ? boosters->GetLevelOfBooster(View.BoosterType) : 0, View.mPrice);
    if (BoosterBase* booster = boosters ? boosters->GetBooster(View.BoosterType) : nullptr) booster->ShowButton(false);
    HidePanel();
}

float SpeedUpBoosterPanel::ValueAfter(float rate) const {
    return rate * RemoteEffectValue(GetGameManager(), BoosterType::SpeedUp);
}

float IncomeBoosterPanel::ValueAfter(float rate) const {
    const GameManager* gm = GetGameManager();
    // Reads EffectValue from the booster itself, where the speed-up and power panels read the
    // remote record. Without a booster the factor is 1 and the forecast equals the current rate.
    const BoosterBase* booster =
        gm && gm->BoosterManager ? gm->BoosterManager->GetBooster(BoosterType::Income) : nullptr;
    return rate * (booster ? booster->EffectValue : 1.0f);
}

float PowerBoosterPanel::ValueAfter(float rate) const {
    return rate * RemoteEffectValue(GetGameManager(), BoosterType::Power);
}

// Replaces the base version, so no before/after description is written for this panel.
void ExtraHoleBoosterPanel::PrepareContent() {
    GameManager* gm = GetGameManager();
    if (!gm || !gm->HoleManager) return;
    const HoleManager& holes = *gm->HoleManager;
    const int last = std::max(0, static_cast<int>(spritesHole.size()) - 1);
    // A last merge level of 3 gives index 2, and the label below then shows level 4. Level 0 is
    // clamped to index 0, and levels past the list keep its last picture. An empty list gives
    // index 0 too, which is why the icon checks for it separately.
    const int k = std::clamp(holes.LastMergeLevel - 1, 0, last);
    if (Icon && !spritesHole.empty()) {
        Icon->SetSprite(spritesHole[static_cast<size_t>(k)].sprite);
        Icon->SetColor(spritesHole[static_cast<size_t>(k)].color);
    }
    if (LevelText) LevelText->SetText(std::string(Constants::LEVEL_SHORT) + std::to_string(k + 2));
    if (EarnRewardText && gm->IncrementalManager && !holes.CurrentHoles.empty()) {
        const IncrementalManager& upgrades = *gm->IncrementalManager;
        const float income = upgrades.GetIncrementalValue(IncrementalType::Income);
        const float drop = upgrades.GetIncrementalValue(IncrementalType::DropSpeed);
        const float product = income * static_cast<float>(holes.GetHoleCountForLevelHighestHole()) * holes.mPixelCount;
        // With income 2, 3 holes, a pixel count of 10 and a drop value of 1.5 this is 60 / 1.5,
        // shown as "+$40". Fractions are cut off, and a drop value of 0 or less gives 0 instead of
        // a division.
        const int earn = drop > 0 ? static_cast<int>(product / drop) : 0;
        EarnRewardText->SetText("+$" + std::to_string(earn));
    }
}

void ExtraHoleBoosterPanel::RemapReferences(const CloneMap& map) {
    BoosterPanel::RemapReferences(map);
    map.Remap(Icon);
    map.Remap(LevelText);
    map.Remap(EarnRewardText);
}

}  // namespace pm
