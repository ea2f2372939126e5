// PixelObjectMove: the root of one pixel object (a picture of cubes riding one ring).
//
// The spawner makes the object from its template, sets its level and starts it:
//
//   PixelObjectMove& move = world.Instantiate(*spawner.PixelObjectMove, origin, rotation, parent);
//   move.PixelsObjectCreat = &spawner;
//   move.SetLevel(spawner.Level);       // label "Lv.<level>"
//   ...build the cubes into move.pixelObject, place the object...
//   move.Initialize(hub);               // takes its ring's path and registers with the manager
//
// From then on its PathFollower carries it round the ring. The manager speeds it up on taps
// (SpeedUp); the first cube caught by a hole lets its spawner produce at full pace.
//
// Objects come and go by the dozen a minute, so in play they are pooled: the spawner takes them
// with PoolSystem::InstantiniatePool and an object that leaves play (its last cube taken, run
// low, its ring out of play) parks itself with ReturnToPool instead of being destroyed. Parking
// does what destruction did (leaves the spawner's and the manager's lists, drops its
// subscriptions, stops its tweens); reuse puts every field back to the requesting template's.
#pragma once

#include <cstdint>

#include "core/custom_behaviour.h"
#include "pixels/path_manager.h"
#include "platform/animation/path_component.h"
#include "platform/animation/tween.h"
#include "platform/render/particle_effect.h"
#include "platform/world/weak.h"
#include "util/pool_system.h"

namespace pm {

class PixelObject;
class PathFollower;
class PixelsObjectCreat;
class PoolObject;
class TextLabel;
class Hole;
class IncrementalManager;
class PixelObjectManager;
enum class IncrementalType : int32_t;

class PixelObjectMove final : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(PixelObjectMove)
public:
    static constexpr float kShowDelaySeconds = 0.1f;  // real time, hides the jump onto the path
    static constexpr float kScaleSeconds = 0.2f;
    static constexpr float kSpeedChangeSeconds = 0.3f;  // linear
    static constexpr float kEndOfLevelMoveSeconds = 1.0f;
    static constexpr float kEndOfLevelDestroySeconds = 0.7f;

    // Content (the template), in the object's own tree unless noted.
    class PixelObject* pixelObject = nullptr;  // the child holding the cubes
    float CircleTurnTime = 0;                  // spin, degrees per second
    float OldCircleTurnTime = 0;               // saved while paused
    class PathFollower* PathFollower = nullptr;
    PoolObject* effectDestroy = nullptr;      // pooled effect template (outside the tree)
    float mSpeedUpSpeed = 10;                 // follower speed while tapped
    ParticleEffect* speedUpEffect = nullptr;  // plays while sped up
    TextLabel* mLevelText = nullptr;          // "Lv.<level>" above the object

    // Run time.
    Weak<PathComponent> Path;                         // the ring it rides
    PathHoleInfoData PathData;                        // the shape record the path came from
    bool mFirstCollision = true;                      // no cube caught by a hole yet
    float mDefaultSpeed = 0;                          // follower speed when it was made
    bool mIsScaleUpping = false;                      // sped up by a tap
    ParticleMain mCurrentSpeedUpFxModule;             // cached main settings of speedUpEffect
    int32_t mLevel = 1;                               // object level = ring number
    Weak<class PixelsObjectCreat> PixelsObjectCreat;  // the spawner that made it

    // Starts the cubes, subscribes to the game flow and upgrades, takes the path and registers
    // with PixelObjectManager.
    void Initialize(GameManager* gameManager) override;

    void SetLevel(int level);
    // Starts (speedUp) or ends the tap speed-up; isBoosterSpeedActive has no effect. Without
    // isForce, slowing an object that is not sped up does nothing.
    void SpeedUp(bool isBoosterSpeedActive, bool speedUp, bool isForce);
    // A cube of this object was just caught by `hole`; the first time tells the spawner.
    void CollisionWithHole(Hole* hole);
    // All cubes back to the pool and the object removed from play (parked).
    void DeleteAllPixel();
    // Leaves play at the end of this frame: out of the spawner's and the manager's lists,
    // unsubscribed, tweens stopped, parked in the pool. An object that is being destroyed anyway
    // is left to that.
    void ReturnToPool();
    bool IsLeaving() const { return mLeaving; }  // parks at the end of this frame

    float DistanceOnPath() const;  // the follower's distanceTravelled
    float PathLenght() const;      // the follower's path length
    void SetDistanceOnPath(float distance);

    // Scales the object to PixelObjectManager's size for the highest hole (0.2 s).
    void UpdateObjectScale();

    // Event handlers.
    void OnLevelCompleted();
    void OnResetToMainMenu();
    void OnLevelPaused();
    void OnLevelContinued();
    void OnIncrementalUpgraded(IncrementalType type);

    void RemapReferences(const CloneMap& map) override;

    // Pool hooks: run-time state cleared, content copied back from the requesting template.
    GameObject& PooledGameObject() const override { return Object(); }
    void ResetObject() override;
    void ResetFromOriginal(const IPoolObject& original) override;

protected:
    void OnDestroy() override;

private:
    void GetStartPath();
    void LeavePlay();  // what both parking and destruction do
    void Park();
    class PixelObjectManager* Manager() const;

    Weak<GameManager> mHub;                 // publishers of the game-flow events
    Weak<IncrementalManager> mIncremental;  // publisher of the upgrade event
    bool mLeaving = false;                  // ReturnToPool called, parks at the frame's end
};

}  // namespace pm
