// Hole: one hole on the field. Cubes that touch its trigger sphere are captured (at most
// mVacuumPower per frame), pulled in over the next frames and swallowed; each swallowed cube
// is counted and the hole manager turns the count into coins on its collection frames.
//
//   Hole& hole = ...;                     // made by HoleCreat, owned by HoleManager
//   hole.UpdateLevel(2);                  // size, colour and "Lv.2" label follow the level
//   int coins = hole.GetSwallowPixelAndReset();
//
// The trigger is the SphereCollider on the hole's own object (a trigger, tag filter "Pixel").
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"
#include "holes/hole_positions.h"
#include "holes/pull_log.h"
#include "holes/vacuum_set.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class Pixel;
class IncrementalManager;
class PoolObject;
class MoneyEffect;
class HoleInfoUI;
class SizeHoleEffect;
class TextLabel;
class ParticleEffect;
class SphereCollider;

// Offset direction of the circling motion.
enum class Direction : int32_t { Left = 0, Right = 1, Forward = 2, Back = 3 };

class Hole final : public CustomBehaviour {
    PM_COMPONENT(Hole)
public:
    // Popup period in cubes in coloured mode; plain mode uses this times the level.
    static constexpr int kMoneyCollectedShow = 30;
    // Seconds of the ring size animation, and of an instantaneous first placement.
    static constexpr float kRingSizeSeconds = 0.3f;

    // --- Authored on the template (scene editor) ---
    GameObject* BoosterFeverFx = nullptr;       // switched on while the fever booster runs
    GameObject* MergeFx = nullptr;              // flashed for 1 s on a merge
    GameObject* AddHoleFx = nullptr;            // flashed for 1 s when the hole is added
    ParticleEffect* effectSizeUp = nullptr;     // played on a size upgrade
    PoolObject* mMoneyEffect = nullptr;         // plain popup, carries a text label
    PoolObject* mMoneyEffectGolden = nullptr;   // plain popup for golden-fish cubes
    MoneyEffect* mMoneyEffectWithBG = nullptr;  // coloured popup
    class HoleInfoUI* HoleInfoUI = nullptr;
    std::vector<SizeHoleEffect*> SizeHoleEffects;
    TextLabel* mLevelText = nullptr;  // "Lv.N" over the hole
    float ShakeSpeed = 1.0f;          // angular speed of the circling motion, radians per second

    // --- State ---
    int PositionId = 0;                // slot index in HoleManager::HolePositions
    int PathId = 1;                    // path group of the slot
    Vec3 TargetPos;                    // where the last Reposition sent the hole
    float HoleSize = 1.0f;             // size factor of the level
    float StartColliderRadius = 0.0f;  // authored trigger radius, read once at start-up
    float HoleShake = 0.0f;            // circling radius
    float timeCounter = 0.0f;          // circling angle, radians
    Direction circleDirection = Direction::Left;
    int circleTurnPoints = 0;
    bool Shaked = false;
    Vec3 OldPos;           // centre of the circling motion
    bool Started = false;  // in play

    int mVacuumPower = 7;  // cubes accepted before the trigger closes for the frame
    int mMoneyCollectedShow = kMoneyCollectedShow;
    int mSwallowPixelCount = 0;  // cubes counted since the manager last collected
    int moneyShowIndex = -1;     // popup offset cycle: 0, 1, -1, 0, ...
    int moneyShowMax = 2;
    int mLevel = 1;
    HoleDirections mDirection = HoleDirections::Forward;
    // Cubes being pulled toward this hole.
    VacuumSet VacuumingPixelList;
    PullLog pullLog;  // the recent walks over that set (VacuumPixels), for cubes that skip steps

    int Level() const { return mLevel; }
    float Power() const { return static_cast<float>(mLevel); }
    int VacuumedPixelCount() const { return mVacuumedPixelCount; }
    bool CanVacuumPixel() const { return mCanVacuumPixel; }
    int CollectedPixel() const { return mCollectedPixel; }
    bool IsNewAdded() const { return mIsNewAdded; }

    // Start-up: base, InitializeCustomOptions, then listens for upgrades.
    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();
    void OnIncrementalUpgraded(IncrementalType type);

    // Size.
    void HoleSizeUpdated();     // HoleSize from the HoleSize table at level - 1, then the trigger
    void HoleSizeChangedSet();  // HoleSizeUpdated and the size-up effect
    void HoleColliderMakeBig();
    // Spacing radius used by the manager: (StartColliderRadius - 5) * HoleSize * 2.
    float GetHoleRadius() const;
    // Current radius of the trigger sphere (local units); 0 without one.
    float GetColliderRadius() const;

    // Level and look.
    void UpdateLevel(int level);
    void UpdateLevelText();
    void UpdateHoleSize();
    void NewHoleAnimatiom();
    void PlayAddHoleFx();
    void PlayMergeFx();
    void UpdateDirectionTo(HoleDirections direction);

    // Capture and pull.
    void AddToVacuumingPixelList(Pixel* pixel);
    void RemoveFromVacuumingPixelList(Pixel* pixel);
    void VacuumPixels();  // one pull step for every cube being pulled
    void Vibrate();
    void Decharge();  // counts one capture; closes the trigger at the cap

    // Money.
    void EarnPixelMoney(bool isGoldenFishPixel);
    float GetPixelIncomeMoney() const;
    int GetSwallowPixelAndReset();
    bool CanShowMoneyFx() const;
    void ShowMoney(bool isGoldenFishPixel);
    float GetMoneyPositionOnX();

    // Merging: Merge on the survivor, MergeAndDestroy on each consumed hole.
    void Merge();
    void MergeAndDestroy();
    void VacuumAllPixelsForMerge();

    // Moves to a slot; the first call after creation is instantaneous.
    void Reposition(int targetPosId, Vec3 targetPos, float duration);

    // Info label. The income shown: income per cube x level-1 holes of this level x cubes per
    // object / spawn interval factor, truncated.
    int GetInfoIncome() const;
    void ShowHoleInfoUI();
    void HideHoleInfoUI();

    // Booster hooks.
    void BoostVacuumPower(float multiplier);  // mVacuumPower = 7 x multiplier, truncated
    void UpdateBoosterFeverFxActivation(bool isActive);

    // Circling.
    void HoleShakeSet();
    void HoleShaked();

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    void ReopenTrigger();
    void ShowPlainMoney(bool isGoldenFishPixel, float offset, int amount);

    int mVacuumedPixelCount = 0;
    int mCollectedPixel = 0;
    bool mIsNewAdded = true;
    bool mCanVacuumPixel = true;
    bool mSubscribed = false;
    Weak<IncrementalManager> mSubscribedIncremental;
    TweenHandle mReopenCall;
    std::vector<Pixel*> mPixelScratch;  // reused when the set is walked while it may change
    // Room for the cubes a busy hole pulls at once (about 7 a frame for a second or two), so
    // the pull set and its scratch copy do not grow in play.
    static constexpr size_t kExpectedPulledCubes = 1024;
};

}  // namespace pm
