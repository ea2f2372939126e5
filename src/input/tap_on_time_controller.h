// TapOnTimeController: the tap-on-time bar on the HUD. A pointer sweeps from side to side; a
// tap scores 0 to 4 by how close the pointer is to the middle and is announced through
// GameManager::TargetPressed. Taps count only after the start countdown and at most once per
// FireInterval; the pointer freezes for half a second after each accepted tap and moves faster
// on later levels.
//
// Positions are the pointer's anchored x in canvas units, 0 at the middle of the bar.
#pragma once

#include "core/custom_behaviour.h"
#include "input/tap_on_time.h"
#include "platform/base/math.h"

namespace pm {

class RectTransform;
class Image;
class TextLabel;

class TapOnTimeController final : public CustomBehaviour, public ITapOnTimeDevice {
    PM_COMPONENT(TapOnTimeController)
public:
    static constexpr float DEFAULT_POINTER_SPEED = 0.5f;       // bar widths per second on level 0
    static constexpr float MAX_POINTER_SPEED_INCREASE = 0.5f;  // added by the last level
    static constexpr float FREEZE_TIME_ON_CLICK = 0.5f;        // seconds the pointer stands after a tap

    // --- Content ---
    RectTransform* Pointer = nullptr;
    Image* PointerImage = nullptr;
    Image* ScalaBackgroundImage = nullptr;  // its width is the bar's width W
    TextLabel* TextZeroL = nullptr;
    TextLabel* TextZeroR = nullptr;
    TextLabel* TextMaxMultiplier = nullptr;
    float FireInterval = 1.0f;  // least seconds between two accepted taps

    float PointerSpeed = DEFAULT_POINTER_SPEED;  // bar widths per second
    float FarRigth = 0;                          // W / 2
    float FarLeft = 0;                           // -W / 2

    void Initialize(GameManager* gameManager) override;
    void Clicked() override;
    // Score of the pointer's current place: 4 in the middle ninth, down to 0 at the ends.
    float GetValue() const;
    void UpdatePointer();
    void ChangeDirection();
    void UpdatePointerSpeed();

    void OnCountdownFinished();
    void OnGameFinished() { ResetBar(); }
    void OnLevelCompleted() { ResetBar(); }
    void OnLevelFailed() { ResetBar(); }

    float BarWidth() const;
    bool CountdownFinishedSeen() const { return mCountdownFinished; }
    Vec2 DirectionVector() const { return mDirectionVector; }
    bool PassedMid() const { return mPassedMid; }

protected:
    void Update() override { UpdatePointer(); }
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ResetBar();
    void TintAll(Color color);
    float Now() const;

    Vec2 mDirectionVector{1, 0};
    bool mPassedMid = true;
    Vec2 mDefaultAnchoredPosition;
    float mLastFireTime = 0;
    bool mCountdownFinished = false;
    bool mSubscribed = false;
};

}  // namespace pm
