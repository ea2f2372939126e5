/*
 * Gates haptic calls behind a stored switch and forwards them to the device service. Single
 * haptics go straight through, frequent ones pass a game-time throttle, and the two longer
 * patterns run as routines that are stopped and started anew on each request. Each toggle is
 * reported to analytics and then written to the settings store.
 */
#include "feedback/vibrations_manager.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "levels/level_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/services/analytics_service.h"
#include "platform/services/key_value_store.h"
#include "platform/world/world.h"

namespace pm {

void VibrationsManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeVibrationState();
}

void VibrationsManager::InitializeVibrationState() {
    // Only a stored 1 means on; no store at all behaves like a first run.
    const KeyValueStore* store = GetWorld().GetServices().store;
    IsVibrationOn = (store ? store->GetInt(Constants::VIBRATION_STATE, 1) : 1) == 1;
}

void VibrationsManager::SaveVibrationsChangeState() {
    KeyValueStore* store = GetWorld().GetServices().store;
    if (!store) {
        LogWarning("VibrationsManager: no settings store; the vibration switch is not kept");
        return;
    }
    store->SetInt(Constants::VIBRATION_STATE, IsVibrationOn ? 1 : 0);
    store->Flush();
}

void VibrationsManager::ToggleVibration() {
    // The switch still holds its old value here, so "on" means that it is being turned off.
    if (IsVibrationOn) {
        HapticDisabled();
    } else {
        HapticEnabled();
    }
    IsVibrationOn = !IsVibrationOn;
    SaveVibrationsChangeState();
}

void VibrationsManager::HapticEnabled() { SendHapticEvent("haptick_enabled"); }
void VibrationsManager::HapticDisabled() { SendHapticEvent("haptick_disabled"); }

void VibrationsManager::SendHapticEvent(const char* eventName) {
    // The progress count is the level, as for every analytics event; no further parameters.
    AnalyticsService* analytics = GetWorld().GetServices().analytics;
    if (!analytics) return;
    GameManager* gm = GetGameManager();
    // Level 0 is reported when either manager is absent.
    const int level = gm && gm->LevelManager ? gm->LevelManager->CurrentHoleDataNumber : 0;
    analytics->Event(eventName, level, {});
}

void VibrationsManager::Vibrate() {
    if (!IsVibrationOn) return;
    if (HapticsService* haptics = Haptics()) haptics->Vibrate();
}

void VibrationsManager::PlayVibration(HapticTypes type) {
    if (!IsVibrationOn) return;
    if (HapticsService* haptics = Haptics()) haptics->Play(type);
}

void VibrationsManager::PlayVibrationBetweenTime(HapticTypes type) {
    // Game time: it stands still during a pause, so no swallow haptic plays then.
    const double now = GetWorld().GetTime().time;
    // With the last haptic at 10.00 and a spacing of 0.12, a call at 10.10 is dropped and one at
    // 10.13 passes. The initial time of -1 lets a first call at time 0 through, since 1 exceeds
    // 0.15.
    if (now - mLastTimeVibration > mTresholdVibration) {
        PlayVibration(type);
        mLastTimeVibration = now;
        // The new spacing is drawn only after an accepted call, so dropped calls do not move the
        // limit.
        mTresholdVibration = DefaultRandom().Range(0.1f, 0.15f);
    }
}

void VibrationsManager::LongVibrate() {
    if (!IsVibrationOn) return;
    // Stopping the old run first keeps two sequences from overlapping and doubling the vibrations.
    StopRoutine(mLongVibrateRoutine);
    mLongVibrateRoutine = StartRoutine(LongVibrateSequence());
}

void VibrationsManager::PlayPowerOff() {
    if (!IsVibrationOn) return;
    StopRoutine(mPowerOffRoutine);
    mPowerOffRoutine = StartRoutine(PowerOffSequence());
}

// The sequences call the device directly: once started they run to the end by themselves.
Routine VibrationsManager::LongVibrateSequence() {
    for (int i = 0; i < mVibrationRepeatRate; ++i) {
        if (HapticsService* haptics = Haptics()) haptics->Vibrate();
        // The wait also follows the last vibration: they fall at 0, 0.45 and 0.9 s, and the
        // routine ends at about 1.35 s.
        co_await WaitForSeconds{mVibrationDelay};
    }
}

Routine VibrationsManager::PowerOffSequence() {
    if (HapticsService* haptics = Haptics()) haptics->Play(HapticTypes::Failure);
    co_await WaitForRealSeconds{mVibrationDelay};
    // The service is fetched again after the wait instead of keeping a pointer across the
    // suspension.
    if (HapticsService* haptics = Haptics()) haptics->Play(HapticTypes::Warning);
}

HapticsService* VibrationsManager::Haptics() const { return GetWorld().GetServices().haptics; }

}  // namespace pm
