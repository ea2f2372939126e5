// PixelObjectManager: the registry of the pixel objects in play and the owner of the tap
// speed-up.
//
// A press on the play field (not over the interface) speeds every object up; 0.2 s without a
// press and they slow down again. The speed-up, auto-tap and fever boosters change the speed
// multipliers or hold the speed-up on. The manager also hands out the pictures, the decorative
// templates and the object size for the highest hole level.
//
//   hub->PixelObjectManager->OnHoleSpeedUp.Subscribe(this, &Hole::OnHoleSpeedUp);
//   const PixelTexture* picture = hub->PixelObjectManager->GetPixelTexture(int(type));
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/custom_behaviour.h"
#include "pixels/pixel_object_type.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

class PixelObjectMove;
class DummyPixelObject;
class BoosterManager;

class PixelObjectManager final : public CustomBehaviour {
    PM_COMPONENT(PixelObjectManager)
public:
    static constexpr float kBoosterSpeedUpFactor = 1.2f;
    // While a tap speed-up runs the HUD shows this many times the estimated rate, and the
    // spawners that feed their holes bring pictures this many times faster to earn it.
    static constexpr int kTapSpeedUpRateFactor = 2;

    // Content.
    std::vector<float> PixelObjectSizeOfHole;            // entry L-1: object scale while the highest hole is L
    std::vector<PixelTexture> PixelObjectTexture2DList;  // indexed by PixelObjectType
    std::vector<DummyPixelObject*> PixelDummyObject;     // decorative templates by PixelObjectType
    PixelTexture GoldenFishTexture;

    // Run time.
    std::vector<PixelObjectMove*> pixelObjects;  // in registration order
    float mTresholdCollisionDistance = 10;       // path units kept between objects
    float mLastTapTime = -10;                    // game time of the last press on the field
    float mTreshholdTime = 0.2f;                 // seconds without a press that end the speed-up
    bool speedUp = false;
    bool mIsBoosterAutoTapActive = false;
    bool mIsBoosterSpeedUpActive = false;
    bool mIsBoosterFeverActive = false;
    float mBoosterFeverSpeedMp = 1;
    float mBoosterSpeedUpMp = 1;

    // Hooks to the parts not built yet; the scene binds them. Each may stay empty.
    std::function<bool()> PointerOverInterface;     // the UI raycast; empty = never over the UI
    std::function<void()> AnimateShallowSpeedText;  // pulse the HUD's earning-rate label
    std::function<float()> FeverEffectValue;        // overrides the fever booster's EffectValue (tests)

    Event<> OnHoleSpeedUp;
    Event<> OnHoleSpeedDown;
    Event<bool> OnPixelsSpeedUp;
    Event<int> OnPixelCreated;

    void Initialize(GameManager* gameManager) override;
    // Subscribes to the level end and to the SpeedUp, AutoTap and Fever boosters.
    void InitializeCustomOptions();

    const PixelTexture* GetPixelTexture(int index) const;  // null when out of range
    int CountPixelTextures() const { return static_cast<int>(PixelObjectTexture2DList.size()); }
    DummyPixelObject* GetFakePixelObject(int index) const;  // null when out of range
    float GetScaleOfPixelWithHoleLevel(int level) const;    // clamped to the list; 1 when it is empty
    float GetScaleOfPixelMaxHoleLevel() const;

    void AddPixelObjects(PixelObjectMove* pixelObject);
    void RemovePixelObjects(PixelObjectMove* pixelObject);
    void ClearPixelObjects();
    void PixelCreated(int pathId);

    void SpeedPixelObjects(bool Speed, bool isForce);
    void HoleSpeedUp();
    void HoleSpeedDown();
    void PixelObjectSpeedUp(bool isSpeedUp);
    // The speed-up last announced by OnPixelsSpeedUp (a tap or the auto-tap booster).
    bool IsPixelsSpeedUp() const { return mPixelsSpeedUp; }
    // kTapSpeedUpRateFactor while the speed-up runs, 1 otherwise.
    int TapRateFactor() const { return mPixelsSpeedUp ? kTapSpeedUpRateFactor : 1; }
    bool IsPointerOverUIObject() const;

    // Pushes back any object closer than mTresholdCollisionDistance to another (one pass).
    void SolveTheDistanceOfPixelObjects();

    // Booster handlers (the float is the booster's duration and is not read).
    void OnBoosterSpeedUpActive(float duration);
    void OnBoosterSpeedUpDeactive();
    void OnBoosterAutoTapActive(float duration);
    void OnBoosterAutoTapDeactive();
    void OnBoosterFeverActive(float duration);
    void OnBoosterFeverDeactive();

    // One frame of tap detection (Update calls it).
    void ControlTap();

protected:
    void Update() override { ControlTap(); }
    void OnDestroy() override;

private:
    void SubscribeBoosters(bool subscribe);
    bool mSubscribed = false;
    bool mPixelsSpeedUp = false;  // the last value raised by OnPixelsSpeedUp
    Weak<GameManager> mHub;       // publisher of OnLevelCompleted
    Weak<BoosterManager> mBoosters;
};

}  // namespace pm
