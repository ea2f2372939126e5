// VibrationsManager: haptic patterns and plain device vibrations while vibration is on, and a
// throttle for the very frequent haptics of holes swallowing cubes. The switch is the player's
// choice from the settings panel, stored as "VibrationState" (1 = on, anything else = off, on
// when absent).
//
//   GetGameManager()->VibrationsManager->PlayVibrationBetweenTime(HapticTypes::LightImpact);
#pragma once

#include "core/custom_behaviour.h"
#include "platform/services/haptics.h"
#include "platform/world/routine.h"

namespace pm {

class VibrationsManager final : public CustomBehaviour {
    PM_COMPONENT(VibrationsManager)
public:
    bool IsVibrationOn = true;

    // Start-up: base, then the stored switch.
    void Initialize(GameManager* gameManager) override;
    void InitializeVibrationState();
    // Stores the switch as 1 / 0 and flushes the store.
    void SaveVibrationsChangeState();
    // Reports the change (while the switch still has its old value), inverts it and stores it.
    void ToggleVibration();
    // The analytics events "haptick_enabled" / "haptick_disabled".
    void HapticEnabled();
    void HapticDisabled();

    // Each of these does nothing while vibration is off.
    void Vibrate();                        // one plain device vibration
    void PlayVibration(HapticTypes type);  // one pattern
    // `type` at most once per 0.10..0.15 s of game time (a fresh random spacing after each);
    // the spacing is kept even while vibration is off, and nothing plays during a pause.
    void PlayVibrationBetweenTime(HapticTypes type);
    // Three plain vibrations, 0.45 s of game time apart; restarts one still running.
    void LongVibrate();
    // Failure, then Warning 0.45 real seconds later (it runs on during a pause); restarts one
    // still running.
    void PlayPowerOff();

private:
    HapticsService* Haptics() const;
    Routine LongVibrateSequence();
    Routine PowerOffSequence();
    void SendHapticEvent(const char* eventName);

    float mVibrationDelay = 0.45f;     // seconds between the steps of the sequences
    int mVibrationRepeatRate = 3;      // plain vibrations in a long vibration
    double mLastTimeVibration = -1;    // game seconds of the last throttled haptic
    float mTresholdVibration = 0.15f;  // seconds the next throttled haptic must wait
    RoutineId mLongVibrateRoutine;
    RoutineId mPowerOffRoutine;
};

}  // namespace pm
