/*
 * Keeps the list of moving pixel objects and turns presses and boosters into speed changes for all
 * of them. ControlTap reads the pointer each frame and calls SpeedPixelObjects, which announces a
 * change of state to the holes and then passes the speed on to every registered object; the
 * booster handlers, except the one that starts the speed-up booster, go through the same call.
 * SpeedPixelObjects compares its argument with speedUp, so callers write that flag after the call.
 * Objects that join later pick up the running boosters in AddPixelObjects.
 */
#include "pixels/pixel_object_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_handlers.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole_manager.h"
#include "pixels/pixel_object_move.h"
#include "platform/services/input.h"
#include "platform/world/world.h"

namespace pm {

void PixelObjectManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
}

void PixelObjectManager::InitializeCustomOptions() {
    GameManager* hub = GetGameManager();
    // mSubscribed keeps a second call from adding the handlers twice. It is set only after the hub
    // has passed the guard, so a call that came too early can be repeated.
    if (MissingManagers(hub) || mSubscribed) return;
    mHub = Weak<GameManager>(hub);
    hub->OnLevelCompleted.Subscribe(this, &PixelObjectManager::ClearPixelObjects);
    mSubscribed = true;
    if (hub->BoosterManager) {
        mBoosters = hub->BoosterManager;
        SubscribeBoosters(true);
    }
}

void PixelObjectManager::SubscribeBoosters(bool subscribe) {
    BoosterManager* boosters = mBoosters.Get();
    if (!boosters) return;
    // One table serves both directions, so the handlers removed are exactly the ones that were
    // added.
    static constexpr BoosterHandlers<PixelObjectManager> kHandlers[] = {
        {BoosterType::SpeedUp, &PixelObjectManager::OnBoosterSpeedUpActive,
         &PixelObjectManager::OnBoosterSpeedUpDeactive},
        {BoosterType::AutoTap, &PixelObjectManager::OnBoosterAutoTapActive,
         &PixelObjectManager::OnBoosterAutoTapDeactive},
        {BoosterType::Fever, &PixelObjectManager::OnBoosterFeverActive, &PixelObjectManager::OnBoosterFeverDeactive},
    };
    SubscribeBoosterHandlers<PixelObjectManager>(*boosters, this, kHandlers, subscribe);
}

void PixelObjectManager::OnDestroy() {
    // Uses the weak reference stored at subscription, so the handler is removed from the same hub
    // it was added to.
    GameManager* hub = mHub.Get();
    if (MissingManagers(hub)) return;
    hub->OnLevelCompleted.Unsubscribe(this, &PixelObjectManager::ClearPixelObjects);
    SubscribeBoosters(false);
}

const PixelTexture* PixelObjectManager::GetPixelTexture(int index) const {
    if (index < 0 || index >= CountPixelTextures()) return nullptr;
    return &PixelObjectTexture2DList[static_cast<size_t>(index)];
}

DummyPixelObject* PixelObjectManager::GetFakePixelObject(int index) const {
    if (index < 0 || index >= static_cast<int>(PixelDummyObject.size())) return nullptr;
    return PixelDummyObject[static_cast<size_t>(index)];
}

float PixelObjectManager::GetScaleOfPixelWithHoleLevel(int level) const {
    if (PixelObjectSizeOfHole.empty()) return 1.0f;
    const int last = static_cast<int>(PixelObjectSizeOfHole.size()) - 1;
    // Level 1 reads entry 0. With three entries, level 5 clamps from 4 to 2 and level 0 from -1 to
    // 0. The empty list has to return earlier, because last would be -1 and std::clamp needs its
    // low bound not above its high one.
    return PixelObjectSizeOfHole[static_cast<size_t>(std::clamp(level - 1, 0, last))];
}

float PixelObjectManager::GetScaleOfPixelMaxHoleLevel() const {
    const GameManager* hub = GetGameManager();
    const HoleManager* holes = hub ? hub->HoleManager : nullptr;
    const int level = holes && !holes->CurrentHoles.empty() ? holes->GetHighestHoleLevel() : 1;
    return GetScaleOfPixelWithHoleLevel(level);
}

void PixelObjectManager::AddPixelObjects(PixelObjectMove* pixelObject) {
    if (!pixelObject) return;
    pixelObjects.push_back(pixelObject);
    // Passes the present tap state, since this booster does not start a speed-up by itself; the
    // two calls below start the object sped up whatever speedUp says.
    if (mIsBoosterSpeedUpActive) pixelObject->SpeedUp(false, speedUp, true);
    if (mIsBoosterAutoTapActive) pixelObject->SpeedUp(false, true, false);
    // While fever runs a new object starts sped up even without a tap.
    if (mIsBoosterFeverActive) pixelObject->SpeedUp(false, true, false);
}

void PixelObjectManager::RemovePixelObjects(PixelObjectMove* pixelObject) {
    auto it = std::find(pixelObjects.begin(), pixelObjects.end(), pixelObject);
    // Erasing rather than swapping the last entry in keeps the registration order, which decides
    // which pairs SolveTheDistanceOfPixelObjects handles first.
    if (it != pixelObjects.end()) pixelObjects.erase(it);
}

void PixelObjectManager::ClearPixelObjects() { pixelObjects.clear(); }

void PixelObjectManager::PixelCreated(int pathId) {
    if (!OnPixelCreated.Empty()) OnPixelCreated.Raise(pathId);
}

bool PixelObjectManager::IsPointerOverUIObject() const { return PointerOverInterface ? PointerOverInterface() : false; }

void PixelObjectManager::ControlTap() {
    if (mIsBoosterAutoTapActive) return;  // the booster holds the speed-up on
    const float now = static_cast<float>(GetWorld().GetTime().time);
    const PointerInput* input = GetWorld().GetServices().input;
    if (input && input->GetPrimaryDown() && !IsPointerOverUIObject()) {
        // speedUp must still hold the old state during this call: set beforehand, it would make
        // the first tap look like a repeated one and HoleSpeedUp would not run.
        SpeedPixelObjects(true, false);
        speedUp = true;
        mLastTapTime = now;
    } else if (now - mLastTapTime > mTreshholdTime) {
        // Runs every frame after the pause; objects already slowed down ignore it.
        SpeedPixelObjects(false, false);
        speedUp = false;
    }
}

void PixelObjectManager::SpeedPixelObjects(bool Speed, bool isForce) {
    if (Speed) {
        // Every tap pulses the rate label and counts a click; only the first starts the speed-up.
        if (AnimateShallowSpeedText) AnimateShallowSpeedText();
        if (GameManager* gm = GetGameManager(); gm && gm->EventManager) gm->EventManager->UpdateClickerCount();
        if (!speedUp) HoleSpeedUp();
    } else if (speedUp) {
        HoleSpeedDown();
    }
    for (size_t i = 0; i < pixelObjects.size(); ++i) pixelObjects[i]->SpeedUp(false, Speed, isForce);
}

void PixelObjectManager::HoleSpeedUp() {
    // Without a subscriber to this event PixelObjectSpeedUp is not reached either, so
    // TapRateFactor keeps its value.
    if (OnHoleSpeedUp.Empty()) return;
    OnHoleSpeedUp.Raise();
    PixelObjectSpeedUp(true);
}

void PixelObjectManager::HoleSpeedDown() {
    if (OnHoleSpeedDown.Empty()) return;
    OnHoleSpeedDown.Raise();
    PixelObjectSpeedUp(false);
}

void PixelObjectManager::PixelObjectSpeedUp(bool isSpeedUp) {
    mPixelsSpeedUp = isSpeedUp;
    if (!OnPixelsSpeedUp.Empty()) OnPixelsSpeedUp.Raise(isSpeedUp);
}

void PixelObjectManager::SolveTheDistanceOfPixelObjects() {
    for (size_t a = 0; a < pixelObjects.size(); ++a) {
        PixelObjectMove* objectA = pixelObjects[a];
        const float dA = objectA->DistanceOnPath();
        const float lA = objectA->PathLenght();
        // A path without length has no laps, and std::fmod by zero would give NaN.
        if (lA <= 0) continue;
        const float lapA = std::fmod(dA, lA);
        for (size_t b = 0; b < pixelObjects.size(); ++b) {
            if (b == a) continue;
            PixelObjectMove* objectB = pixelObjects[b];
            // B is wrapped by A's length so that both positions are on one scale. With a length of
            // 100, A at 205 and B at 108 lie at 5 and 8; the gap of 3 is under 10 and A is further
            // back, so A moves to 195.
            const float lapB = std::fmod(objectB->DistanceOnPath(), lA);
            if (std::fabs(lapB - lapA) >= mTresholdCollisionDistance) continue;
            // The one further back along the lap is pushed back.
            if (lapB > lapA) {
                objectA->SetDistanceOnPath(dA - mTresholdCollisionDistance);
            } else {
                objectB->SetDistanceOnPath(objectB->DistanceOnPath() - mTresholdCollisionDistance);
            }
            // At most one push for each A in a pass: dA and lapA were read before the push and may
            // no longer be true for the next B.
            break;
        }
    }
}

void PixelObjectManager::OnBoosterSpeedUpActive(float /*duration*/) {
    mIsBoosterSpeedUpActive = true;
    mBoosterSpeedUpMp = kBoosterSpeedUpFactor;  // picked up at each object's next speed change
}

void PixelObjectManager::OnBoosterSpeedUpDeactive() {
    mIsBoosterSpeedUpActive = false;
    mBoosterSpeedUpMp = 1;
    // Passing speedUp unchanged raises neither the hole speed-up nor the slow-down event; the
    // forced call is there to make the objects set their speed again after the multiplier has
    // changed.
    SpeedPixelObjects(speedUp, true);
}

void PixelObjectManager::OnBoosterAutoTapActive(float /*duration*/) {
    mIsBoosterAutoTapActive = true;
    SpeedPixelObjects(true, false);
    speedUp = true;
}

void PixelObjectManager::OnBoosterAutoTapDeactive() {
    mIsBoosterAutoTapActive = false;
    // speedUp is still true here, because ControlTap leaves it alone while the booster runs, so
    // this call also announces the slow-down to the holes.
    SpeedPixelObjects(false, false);
    speedUp = false;
}

void PixelObjectManager::OnBoosterFeverActive(float /*duration*/) {
    mIsBoosterFeverActive = true;
    const BoosterManager* boosters = mBoosters.Get();
    const BoosterBase* fever = boosters ? boosters->GetBooster(BoosterType::Fever) : nullptr;
    // The hook wins over the booster's own value, and 1 leaves the speed unscaled when neither is
    // there. The multiplier is stored before the forced call so that objects reading it during the
    // change see the new one.
    mBoosterFeverSpeedMp = FeverEffectValue ? FeverEffectValue() : fever ? fever->EffectValue : 1.0f;
    SpeedPixelObjects(speedUp, true);
}

void PixelObjectManager::OnBoosterFeverDeactive() {
    mIsBoosterFeverActive = false;
    mBoosterFeverSpeedMp = 1;
    SpeedPixelObjects(speedUp, true);
}

}  // namespace pm
