// TutorialRecord: one first-time hint. The tutorial manager asks each step in turn whether it
// wants to show (NeededGoals); a step shows by switching on its hint objects and placing its
// pointing hand next to the object it explains, and hides when the player has done what it asks.
//
// The four kinds and when they show:
//   AddHoleRecord     until the first hole is bought; once per player
//   TapTapRecord      on its first check, then every third check after it last showed, while a
//                     game runs; closed by a tap speed-up
//   ChooseOneRecord   on its first check, then every second, but only while the game is paused;
//                     closed when play continues
//   CameraZoomRecord  once the tap step was completed, then again after 52 further checks;
//                     closed by a tap speed-up
//
// NeededGoals has side effects (counters, showing), so every call counts as a check.
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "upgrades/incremental_type.h"

namespace pm {

class TutorialManager;
struct TutorialData;

class TutorialRecord : public CustomBehaviour {
    PM_COMPONENT(TutorialRecord)
public:
    using CustomBehaviour::Initialize;

    // --- Set in the scene ---
    std::vector<GameObject*> activateTutorials;  // switched on while the step shows
    GameObject* effectedObject = nullptr;        // what the hand points at
    GameObject* handObject = nullptr;            // the pointing hand; may be null
    Vec3 offset;                                 // the hand's place relative to effectedObject
    bool isControllingOnManager = true;          // takes part in the manager's scan

    bool alreadyActive = false;  // showing
    class TutorialManager* TutorialManager = nullptr;

    // Base start-up, then takes the hub's tutorial manager.
    void Initialize(GameManager* gameManager) override;
    // Switches the hint objects and the hand on and places the hand.
    void Activate();
    virtual void DeActivate();
    virtual bool NeededGoals() { return false; }

protected:
    // The player's stored flags, through the manager (null before it has them).
    TutorialData* Flags() const;
    // Hands the flags back to the manager, which saves them.
    void SaveFlags();
    bool IsGameStarted() const;
};

class AddHoleRecord final : public TutorialRecord {
    PM_COMPONENT(AddHoleRecord)
public:
    using TutorialRecord::Initialize;
    bool NeededGoals() override;
    void DeActivate() override;
    void OnIncrementalUpgraded(IncrementalType type);

protected:
    void OnDestroy() override;

private:
    bool mSubscribed = false;
};

// Shared by the two steps that close on a tap speed-up and show 1 s (real time) after they are
// picked.
class SpeedUpClosedRecord : public TutorialRecord {
public:
    using TutorialRecord::Initialize;
    int32_t showIndex = 2;
    int32_t showTutorialPerActive = 2;

    // DeActivate() if the step is showing.
    void Close();

protected:
    // 1 s of real time later: Activate() and close on the next speed-up.
    void ShowSoon();
    void StopListening();
    void OnDestroy() override;

private:
    void OnHoleSpeedUp() { DeActivate(); }
    TweenHandle mShowCall;
    bool mSpeedUpSubscribed = false;
};

class TapTapRecord final : public SpeedUpClosedRecord {
    PM_COMPONENT(TapTapRecord)
public:
    TapTapRecord() { showTutorialPerActive = 3; }
    using SpeedUpClosedRecord::Initialize;
    void Initialize(GameManager* gameManager) override;
    bool NeededGoals() override;
    void DeActivate() override;

protected:
    void OnDestroy() override;
};

class ChooseOneRecord final : public TutorialRecord {
    PM_COMPONENT(ChooseOneRecord)
public:
    using TutorialRecord::Initialize;
    int32_t showIndex = 2;
    int32_t showTutorialPerActive = 2;

    void Initialize(GameManager* gameManager) override;
    bool NeededGoals() override;
    void DeActivate() override;
    void OnLevelPause() { NeededGoals(); }

protected:
    void OnDestroy() override;

private:
    bool mContinueSubscribed = false;
    TweenHandle mScanCall;
};

class CameraZoomRecord final : public SpeedUpClosedRecord {
    PM_COMPONENT(CameraZoomRecord)
public:
    using SpeedUpClosedRecord::Initialize;
    void Initialize(GameManager* gameManager) override;
    bool NeededGoals() override;
    void DeActivate() override;
    void OnLevelContinue() { NeededGoals(); }
    // A completed level lets the step come back at its next check.
    void OnLevelCompleted();

protected:
    void OnDestroy() override;
};

}  // namespace pm
