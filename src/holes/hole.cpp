/*
 * Captures cubes that enter a sphere trigger, pulls them in, and turns the swallowed ones into
 * popups and payable money. OnTriggerEnter claims a cube and counts it against a cap, VacuumPixels
 * steps the cubes in VacuumingPixelList, and EarnPixelMoney feeds two separate counters, one for
 * popups and one for payment. Size, income, label and rings depend on mLevel, so a level change
 * has to be followed by the size updates, as in Merge. The methods that walk the cubes share
 * mPixelScratch, so none of those walks may run inside another.
 */
#include "holes/hole.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole_manager.h"
#include "holes/money_effect.h"
#include "holes/size_hole_effect.h"
#include "pixels/pixel.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_effect.h"
#include "platform/services/haptics.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"
#include "progress/money.h"
#include "ui/hole_info_ui.h"
#include "upgrades/incremental_manager.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

namespace pm {

namespace {

// The name is resolved once, on the first call, so the trigger test afterwards compares only tag
// ids.
TagId PixelTag() {
    static const TagId tag = TagFromName(TAGS::PIXEL);
    return tag;
}

constexpr float kFxSeconds = 1.0f;  // add / merge flash, scaled game time
// A new hole's level label waits while its neighbours glide to their new slots (the manager's
// repositioning, 1 s of game time), so it never reads over theirs, then fades in.
constexpr float kNewLabelWaitSeconds = 1.0f;
constexpr float kNewLabelFadeSeconds = 0.2f;
constexpr float kPopupRise = 60.0f;      // plain popup: units up over its lifetime
constexpr float kPopupSideStep = 30.0f;  // plain popup: units along X per offset step
constexpr float kPopupMaxLift = 5.0f;    // plain popup: random start height above the hole
constexpr int kCircleTurnSteps = 62;     // circling steps before the offset turns
constexpr float kCircleFullTurn = 6.2f;  // radians after which the circling angle wraps

// Unit vectors on the ground plane, with Forward along +Z.
Vec3 DirectionVector(Direction d) {
    switch (d) {
        case Direction::Left: return {-1, 0, 0};
        case Direction::Right: return {1, 0, 0};
        case Direction::Forward: return {0, 0, 1};
        case Direction::Back: return {0, 0, -1};
    }
    // Reached only by a value outside the enumeration; the circling then gets no offset.
    return Vec3::Zero();
}

}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

void Hole::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    VacuumingPixelList.reserve(kExpectedPulledCubes);
    mPixelScratch.reserve(kExpectedPulledCubes);
    InitializeCustomOptions();
    // The flag keeps a repeated Initialize from subscribing twice, which would run the upgrade
    // handler twice per upgrade.
    if (!mSubscribed && gameManager && gameManager->IncrementalManager) {
        gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &Hole::OnIncrementalUpgraded);
        mSubscribedIncremental = gameManager->IncrementalManager;
        mSubscribed = true;
    }
}

void Hole::InitializeCustomOptions() {
    mVacuumPower = Constants::HOLE_VACUUM_POWER;
    // Must be read before HoleSizeUpdated below, which overwrites the collider's radius with a
    // scaled one. All later sizes are multiples of this value.
    StartColliderRadius = GetColliderRadius();
    if (HoleInfoUI) HoleInfoUI->Initialize(GetGameManager());  // starts hidden
    HoleShakeSet();
    HoleSizeUpdated();
    for (SizeHoleEffect* effect : SizeHoleEffects) {
        if (effect) effect->Initialize(GetGameManager());
    }
    UpdateLevelText();
    UpdateHoleSize();
}

// Only upgrades whose values are cached in the hole need handling here; income is looked up each
// time it is used. HoleAdd just arms the circling: Started has an effect when HoleShakeSet next
// runs.
void Hole::OnIncrementalUpgraded(IncrementalType type) {
    switch (type) {
        case IncrementalType::HoleAdd: Started = true; break;
        case IncrementalType::HoleSize: HoleSizeChangedSet(); break;
        case IncrementalType::HoleShake: HoleShakeSet(); break;
        default: break;
    }
}

void Hole::OnDestroy() {
    // The pending call captures a bare this, so it must not fire once the hole is gone.
    mReopenCall.Kill();
    // Cubes that fell in shrink as part of this hole's pull; with the hole gone they go back to
    // their pool now instead of being left half shrunk.
    mPixelScratch.assign(VacuumingPixelList.begin(), VacuumingPixelList.end());
    for (Pixel* pixel : mPixelScratch) {
        if (pixel->IsInHole()) pixel->Deactivate();
    }
    mPixelScratch.clear();
    // Held weakly because the upgrade manager may be destroyed before the hole; then there is
    // nothing left to unsubscribe from.
    if (IncrementalManager* im = mSubscribedIncremental.Get()) {
        im->OnIncrementalUpgraded.Unsubscribe(this, &Hole::OnIncrementalUpgraded);
    }
    mSubscribed = false;
}

// --- Size -------------------------------------------------------------------------------------

void Hole::HoleSizeUpdated() {
    GameManager* gm = GetGameManager();
    if (gm && gm->IncrementalManager) {
        // The size follows the hole's own level, with a zero-based index: a level 3 hole reads
        // entry 2. Without the manager the previous HoleSize stays and is applied to the collider
        // again.
        HoleSize = gm->IncrementalManager->GetIncrementalValue(IncrementalType::HoleSize, mLevel - 1);
    }
    HoleColliderMakeBig();
}

void Hole::HoleSizeChangedSet() {
    HoleSizeUpdated();
    if (effectSizeUp) effectSizeUp->Play();
}

void Hole::HoleColliderMakeBig() {
    // Scales from the start radius, not the current one, so repeated calls do not compound: a
    // start radius of 10 at size 1.5 gives 15 every time.
    if (SphereCollider* sphere = CachedSphereCollider()) sphere->SetRadius(HoleSize * StartColliderRadius);
}

// A start radius of 9 at HoleSize 1.5 gives (9 - 5) * 1.5 * 2 = 12.
float Hole::GetHoleRadius() const { return (StartColliderRadius - 5.0f) * HoleSize * 2.0f; }

float Hole::GetColliderRadius() const {
    const SphereCollider* sphere = GetComponent<SphereCollider>();
    return sphere ? sphere->Radius() : 0.0f;
}

// --- Level and look ---------------------------------------------------------------------------

void Hole::UpdateLevel(int level) {
    // Changes the label and the ring colours only. The caller resizes the rings through
    // UpdateHoleSize and the trigger through HoleSizeUpdated.
    mLevel = level;
    UpdateLevelText();
    for (SizeHoleEffect* effect : SizeHoleEffects) {
        if (effect) effect->UpdateColor(level - 1);
    }
}

void Hole::UpdateLevelText() {
    if (!mLevelText) return;
    char text[24];
    std::snprintf(text, sizeof text, "%s%d", Constants::LEVEL_SHORT, mLevel);
    mLevelText->SetText(text);
}

void Hole::UpdateHoleSize() {
    for (SizeHoleEffect* effect : SizeHoleEffects) {
        if (effect) effect->UpdateSize(mLevel, kRingSizeSeconds);
    }
}

void Hole::NewHoleAnimatiom() {
    for (SizeHoleEffect* effect : SizeHoleEffects) {
        if (effect) effect->NewHoleAnimatiom(mLevel, kRingSizeSeconds);
    }
    if (mLevelText) {
        // The alpha is read before it is set to zero, because the fade has to end at this value.
        const float rest = mLevelText->GetColor().a;
        KillTweens(*mLevelText);
        mLevelText->SetColor(mLevelText->GetColor().WithAlpha(0));
        FadeTo(*mLevelText, rest, kNewLabelFadeSeconds).SetDelay(kNewLabelWaitSeconds);
    }
    PlayAddHoleFx();
}

// Shows an effect object for kFxSeconds, provided the remote configuration is present and has hole
// effects switched on.
static void FlashEffect(GameManager* gm, GameObject* fx, World& world) {
    if (!fx || MissingManagers(gm, &GameManager::RemoteConfigManager) || !gm->RemoteConfigManager->IsHoleEffectActive())
        return;
    fx->SetActive(true);
    // The object may be destroyed within that second, so the delayed call holds it weakly and does
    // nothing if it is gone.
    Weak<GameObject> weakFx(fx);
    world.Tweens().DelayedCall(kFxSeconds, [weakFx] {
        if (GameObject* o = weakFx.Get()) o->SetActive(false);
    });
}

void Hole::PlayAddHoleFx() { FlashEffect(GetGameManager(), AddHoleFx, GetWorld()); }

void Hole::PlayMergeFx() { FlashEffect(GetGameManager(), MergeFx, GetWorld()); }

void Hole::UpdateDirectionTo(HoleDirections direction) {
    mDirection = direction;
    for (SizeHoleEffect* effect : SizeHoleEffects) {
        if (effect) effect->SetTurnDirectionHole(direction);
    }
}

// --- Capture and pull -------------------------------------------------------------------------

void Hole::OnTriggerEnter(Collider& other) {
    // The flag also refuses entries that still arrive after Decharge has closed the trigger.
    if (other.Object().TagValue() != PixelTag() || !mCanVacuumPixel) return;
    Pixel* pixel = other.CachedSibling<Pixel>();
    // A cube that already belongs to this hole is not claimed or counted a second time.
    if (!pixel || pixel->CurrentHole.Get() == this) return;
    pixel->Detach(this);
    // Counted toward the cap even when the cube stays with another hole.
    Vibrate();
    Decharge();
}

void Hole::Vibrate() {
    GameManager* gm = GetGameManager();
    // The throttle lives in the manager, so all holes share one spacing between haptics.
    if (gm && gm->VibrationsManager) gm->VibrationsManager->PlayVibrationBetweenTime(HapticTypes::LightImpact);
}

void Hole::Decharge() {
    mVacuumedPixelCount += 1;
    // With mVacuumPower at 3, the third capture closes the trigger. The flag test keeps a second
    // reopen call from being scheduled while one is pending.
    if (mVacuumedPixelCount < mVacuumPower || !mCanVacuumPixel) return;
    mCanVacuumPixel = false;
    if (Collider* trigger = CachedSphereCollider()) trigger->SetEnabled(false);
    // Zero delay: the tween facility's next update, after this physics pass.
    mReopenCall = GetWorld()
                      .Tweens()
                      .DelayedCall(
                          0.0f, [this] { ReopenTrigger(); }, true)
                      .SetTarget(Id());
}

// Starts a new round: captures are allowed again and the count towards the cap begins at zero.
void Hole::ReopenTrigger() {
    mCanVacuumPixel = true;
    if (Collider* trigger = CachedSphereCollider()) trigger->SetEnabled(true);
    mVacuumedPixelCount = 0;
}

void Hole::AddToVacuumingPixelList(Pixel* pixel) {
    // The container is a set, so adding a cube twice leaves one entry and it is pulled once per
    // step.
    if (pixel) VacuumingPixelList.insert(pixel);
}

void Hole::RemoveFromVacuumingPixelList(Pixel* pixel) { VacuumingPixelList.erase(pixel); }

void Hole::VacuumPixels() {
    if (VacuumingPixelList.empty()) return;
    // A step may hand a cube back to its pool; walk a copy so the set can change meanwhile.
    mPixelScratch.assign(VacuumingPixelList.begin(), VacuumingPixelList.end());
    pullLog.Begin(GetTransform().Position(), GetWorld().GetTime().deltaTime);
    Pixel::PullAll(*this, mPixelScratch.data(), mPixelScratch.size());
    mPixelScratch.clear();
}

// --- Money ------------------------------------------------------------------------------------

void Hole::EarnPixelMoney(bool isGoldenFishPixel) {
    // A golden cube counts as several: a booster value of 2.5 is cut to 2, and with no HoleManager
    // it counts as 1. Both of the hole's counters grow by n, while the manager's
    // SwallowedPixelCount counts the cube itself and grows by 1.
    int n = 1;
    if (isGoldenFishPixel) {
        GameManager* gm = GetGameManager();
        float value = gm && gm->HoleManager ? gm->HoleManager->GetBoosterEffectValue(BoosterType::GoldenFish) : 1.0f;
        n = static_cast<int>(value);
    }
    mCollectedPixel += n;
    mSwallowPixelCount += n;
    if (GameManager* gm = GetGameManager(); gm && gm->HoleManager) gm->HoleManager->SwallowedPixelCount += 1;
    if (CanShowMoneyFx()) ShowMoney(isGoldenFishPixel);
}

// Money for one counted cube. A per-level value of 2, an income of 1.5 and a booster of 2 give 6.
// With no upgrade manager the result is 0.
float Hole::GetPixelIncomeMoney() const {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::IncrementalManager)) return 0.0f;
    const IncrementalManager& im = *gm->IncrementalManager;
    float perLevel = im.GetIncrementalValue(IncrementalType::HoleIncome, mLevel - 1);
    float income = im.GetIncrementalValue(IncrementalType::Income, im.GetIncrementalLevel(IncrementalType::Income));
    // The income booster's value while it runs, 1 otherwise.
    float booster = gm->HoleManager ? gm->HoleManager->mBoosterIncomeEffectValue : 1.0f;
    return perLevel * income * booster;
}

// Hands over the money for everything counted since the last call, so a second call straight after
// returns 0. Cubes are priced at the income of this moment, not of the moment they were swallowed.
int Hole::GetSwallowPixelAndReset() {
    int count = mSwallowPixelCount;
    mSwallowPixelCount = 0;
    if (count == 0) return 0;
    // The total is truncated, not the price of each cube, so fractions add up first: 7 cubes at
    // 1.5 pass 10.5 on.
    return TruncateMoney(GetPixelIncomeMoney() * static_cast<float>(count));
}

static bool ColouredMoneyMode(GameManager* gm) {
    return gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsHoleColoredMoneyEffectActive();
}

bool Hole::CanShowMoneyFx() const {
    // Plain popups get rarer as the level grows: with mMoneyCollectedShow at 10, a level 3 hole
    // uses a period of 30, and coloured mode stays at 10. The test for a positive period below
    // also keeps the modulo from dividing by zero.
    int period = ColouredMoneyMode(GetGameManager()) ? mMoneyCollectedShow : mMoneyCollectedShow * mLevel;
    return period > 0 && mCollectedPixel % period == 0;
}

float Hole::GetMoneyPositionOnX() {
    // Cycles the sideways step from -1 up to moneyShowMax - 1, so successive popups spread out.
    // With a maximum of 2 the steps run -1, 0, 1 and then -1 again.
    moneyShowIndex = moneyShowIndex + 1 < moneyShowMax ? moneyShowIndex + 1 : -1;
    return static_cast<float>(moneyShowIndex);
}

void Hole::ShowMoney(bool isGoldenFishPixel) {
    float offset = GetMoneyPositionOnX();
    // Uses the popup counter only; the money itself is paid through GetSwallowPixelAndReset, so
    // showing a popup does not change what is paid.
    int amount = TruncateMoney(GetPixelIncomeMoney() * static_cast<float>(mCollectedPixel));
    GameManager* gm = GetGameManager();
    if (ColouredMoneyMode(gm)) {
        if (MoneyEffect* popup = PoolSystem::InstantiniatePool(mMoneyEffectWithBG, GetTransform().Position(),
                                                               Quat::Identity(), nullptr)) {
            popup->Initialize(gm);
            popup->UpdateProperties(mLevel, 0.0f, static_cast<float>(amount), isGoldenFishPixel);
        }
    } else {
        ShowPlainMoney(isGoldenFishPixel, offset, amount);
    }
    // Cleared only after the amount has been computed. The event below is raised even when no
    // popup could be created.
    mCollectedPixel = 0;
    if (gm && gm->HoleManager) gm->HoleManager->OnHoleMoneyShown.Raise(*this);
}

void Hole::ShowPlainMoney(bool isGoldenFishPixel, float offset, int amount) {
    PoolObject* templ = isGoldenFishPixel ? mMoneyEffectGolden : mMoneyEffect;
    if (!templ) return;
    Vec3 at = GetTransform().Position() + Vec3::Up() * DefaultRandom().Range(0.0f, kPopupMaxLift);
    PoolObject* popup = PoolSystem::InstantiniatePool(templ, at, Quat::Identity(), nullptr);
    if (!popup) return;
    popup->Initialize(GetGameManager());
    Transform& t = popup->GetTransform();
    // A popup taken from the pool may still carry tweens from its previous use, and these would
    // fight the new flight.
    KillTweens(t);
    if (TextLabel* label = popup->GetComponentInChildren<TextLabel>()) {
        char text[24];
        std::snprintf(text, sizeof text, "$%d", amount);
        label->SetText(text);
    }
    GameManager* gm = GetGameManager();
    HoleManager* manager = gm ? gm->HoleManager : nullptr;
    // Popups are scaled by the highest-level hole, so they match in size whichever hole shows
    // them. This hole's own size serves when the manager has no holes.
    float scale = manager && !manager->CurrentHoles.empty() ? manager->GetHighestLevelHole()->HoleSize : HoleSize;
    t.SetLocalScale(Vec3{scale, scale, scale});
    // The flight only moves the picture (nothing reads the popup's place); no picture, no flight.
    if (!GetWorld().GetServices().application.drawn) return;
    // Relative moves start from wherever the popup was placed: it rises 60 units, and a step of -1
    // carries it 30 units towards negative X over the same time.
    MoveYTo(t, kPopupRise, popup->time).SetRelative(true);
    MoveXTo(t, offset * kPopupSideStep, popup->time).SetRelative(true);
}

// --- Merging ----------------------------------------------------------------------------------

void Hole::Merge() {
    // The level goes up first because the ring and trigger sizes below are looked up from mLevel.
    UpdateLevel(mLevel + 1);
    UpdateHoleSize();
    HoleSizeUpdated();
    VacuumAllPixelsForMerge();
    PlayMergeFx();
    // Raised last, so listeners find the new level, size and emptied pull set in place.
    if (GameManager* gm = GetGameManager(); gm && gm->HoleManager) gm->HoleManager->OnHoleLevelRaised.Raise(*this);
}

void Hole::MergeAndDestroy() {
    GameManager* gm = GetGameManager();
    // The hole leaves the manager before its last popup is shown and before its object is
    // destroyed.
    if (gm && gm->HoleManager) gm->HoleManager->RemoveHole(this);
    ShowMoney(false);  // a last popup for what was counted since the previous one
    VacuumAllPixelsForMerge();
    GetWorld().Destroy(Object());
}

void Hole::VacuumAllPixelsForMerge() {
    if (VacuumingPixelList.empty()) return;
    // Walks a copy, so a cube may leave the set while it is being deactivated. The set is then
    // cleared, which leaves no cube of this merge for later pulls.
    mPixelScratch.assign(VacuumingPixelList.begin(), VacuumingPixelList.end());
    for (Pixel* pixel : mPixelScratch) pixel->DeactivateForMerge();
    mPixelScratch.clear();
    VacuumingPixelList.clear();
}

// --- Placement --------------------------------------------------------------------------------

void Hole::Reposition(int targetPosId, Vec3 targetPos, float duration) {
    // The first placement of a new hole is immediate whatever duration was asked for; later calls
    // glide.
    if (mIsNewAdded) {
        mIsNewAdded = false;
        duration = 0.0f;
    }
    TargetPos = targetPos;
    PositionId = targetPosId;
    Transform& t = GetTransform();
    // An unfinished move would otherwise go on and drag the hole away from its new slot.
    KillTweens(t);
    if (duration <= 0.0f) {
        t.SetPosition(targetPos);
        return;
    }
    MoveTo(t, targetPos, duration).SetEase(Ease::Linear);
}

// --- Info label -------------------------------------------------------------------------------

int Hole::GetInfoIncome() const {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::IncrementalManager, &GameManager::HoleManager)) return 0;
    const IncrementalManager& im = *gm->IncrementalManager;
    float dropSpeed =
        im.GetIncrementalValue(IncrementalType::DropSpeed, im.GetIncrementalLevel(IncrementalType::DropSpeed));
    // Leaves before the division below, which needs a drop speed other than zero.
    if (dropSpeed == 0.0f) return 0;
    float income = im.GetIncrementalValue(IncrementalType::Income, im.GetIncrementalLevel(IncrementalType::Income));
    // Covers all holes of this level together: an income of 2, 3 such holes, an mPixelCount of 100
    // and a drop speed of 4 give 150. The per-level income and the running booster are not part of
    // it.
    return TruncateMoney(income * static_cast<float>(gm->HoleManager->GetHoleCountForLevel(mLevel)) *
                         gm->HoleManager->mPixelCount / dropSpeed);
}

void Hole::ShowHoleInfoUI() {
    if (HoleInfoUI) HoleInfoUI->Show(mLevel, static_cast<float>(GetInfoIncome()), GetHoleRadius());
}

void Hole::HideHoleInfoUI() {
    if (HoleInfoUI) HoleInfoUI->Hide();
}

// --- Boosters ---------------------------------------------------------------------------------

void Hole::BoostVacuumPower(float multiplier) {
    // Computed from the constant, so boosts do not pile up and a multiplier of 1 restores the
    // base. The product is truncated: a base of 5 times 1.5 gives 7.
    mVacuumPower = static_cast<int>(static_cast<float>(Constants::HOLE_VACUUM_POWER) * multiplier);
}

void Hole::UpdateBoosterFeverFxActivation(bool isActive) {
    if (BoosterFeverFx) BoosterFeverFx->SetActive(isActive);
}

// --- Circling ---------------------------------------------------------------------------------

void Hole::HoleShakeSet() {
    GameManager* gm = GetGameManager();
    if (gm && gm->IncrementalManager) {
        const IncrementalManager& im = *gm->IncrementalManager;
        HoleShake =
            im.GetIncrementalValue(IncrementalType::HoleShake, im.GetIncrementalLevel(IncrementalType::HoleShake));
    }
    // The present position becomes the rest point that HoleShaked circles around.
    OldPos = GetTransform().Position();
    // Circling starts here only once a HoleAdd upgrade has set Started, and nothing in this code
    // switches it off again.
    if (!Shaked && Started) Shaked = true;
}

void Hole::HoleShaked() {
    if (!Shaked) return;
    // The counter climbs to 63 over 63 calls and the next call turns the offset, in the order
    // Left, Back, Right, Forward. The turn counts calls, not seconds.
    if (circleTurnPoints > kCircleTurnSteps) {
        circleTurnPoints = 0;
        switch (circleDirection) {
            case Direction::Left:
                circleDirection = Direction::Back;
                // Each turn presets the angle at which the new circle passes close to OldPos. Here
                // sin(1.55) is about 1 and the Back offset is -1 along Z, so the two cancel and
                // the target begins near the rest point.
                timeCounter = 1.55f;
                break;
            case Direction::Right:
                circleDirection = Direction::Forward;
                timeCounter = 4.65f;
                break;
            case Direction::Forward:
                circleDirection = Direction::Left;
                timeCounter = 6.2f;
                break;
            case Direction::Back:
                circleDirection = Direction::Right;
                timeCounter = 3.1f;
                break;
        }
    } else {
        circleTurnPoints += 1;
    }
    if (timeCounter > kCircleFullTurn) timeCounter = 0.0f;
    timeCounter += GetWorld().GetTime().deltaTime * ShakeSpeed;
    Vec3 target{OldPos.x + std::cos(timeCounter) * HoleShake, OldPos.y, OldPos.z + std::sin(timeCounter) * HoleShake};
    // Shifting the centre by one radius makes the circle touch OldPos. The four directions
    // together give four such circles around it.
    target = target + DirectionVector(circleDirection) * HoleShake;
    MoveTo(GetTransform(), target, 1.0f);
}

// --- Template copies --------------------------------------------------------------------------

void Hole::RemapReferences(const CloneMap& map) {
    // These pointers lead to parts copied together with the hole. A new field of that kind needs a
    // line here too, or a copied hole would keep pointing at the template's part.
    map.Remap(BoosterFeverFx);
    map.Remap(MergeFx);
    map.Remap(AddHoleFx);
    map.Remap(effectSizeUp);
    map.Remap(HoleInfoUI);
    map.RemapAll(SizeHoleEffects);
    map.Remap(mLevelText);
    // Popup templates live outside the hole and are shared.
}

}  // namespace pm
