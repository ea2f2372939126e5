// Pixel: one cube of a pixel object.
//
// A cube sits in its picture until a hole's trigger touches it (Detach). The hole then owns it:
// every frame the hole calls Vacuuming(), which swirls the cube round the hole on a tightening
// spiral and pulls it in; within the drop range it falls, pays the hole once (EarnPixelMoney),
// turns black, shrinks (stepped by the pull, which goes on meanwhile) and goes back to the cube
// pool. A cube already pulled by one hole moves
// to another only when that hole's level is not lower and the cube has not fallen in yet.
//
// The cube template carries: this component, a MeshRenderer, a Trail, a small SphereCollider
// that is a body (not a trigger), the tag "Pixel" and the layer "Pixel". When nothing is drawn
// it carries no renderer and no trail, and the cube works without them. Cubes are pooled and
// thousands fly at once: Vacuuming() allocates nothing and touches only this cube.
#pragma once

#include <cstdint>

#include "core/custom_behaviour.h"
#include "pixels/pixel_object_type.h"
#include "platform/animation/easing.h"
#include "platform/animation/tween.h"
#include "platform/base/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world/weak.h"
#include "util/pool_system.h"

namespace pm {

class Hole;
class PixelObject;
class SphereCollider;
class Trail;
class CloneMap;

class Pixel final : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(Pixel)
public:
    static constexpr float kDropStartRange = 10;  // base of the drop range, world units
    static constexpr float kTrailSeconds = 0.5f;  // real seconds the trail shows after a capture
    static constexpr float kFallDepth = -25;      // height a falling cube heads for
    static constexpr float kDarkenStep = 0.15f;   // saturation and value lost per capture

    // The state the pull reads every frame comes first, so it shares two or three cache lines
    // (see PrefetchPull); content and colour follow.
    bool IsVacuuming = false;   // a hole is pulling the cube
    int VacuumSlot = -1;        // its place in that hole's VacuumSet; -1 in none
    float startDistance = 0;    // distance to the hole when the hole took the cube
    Weak<Hole> CurrentHole;     // the hole pulling the cube, or none
    float speedScale = 1;       // factor on every pull speed
    int rotationScaleTurn = 3;  // swirl direction, +1 or -1 once a hole took the cube

private:
    // The rest of the pull's state, still in the same lines.
    float mMoveSpeed = 0;  // world units per second
    float mCurrentDistanceToHole = 0;
    float mRotateLerpValue = 0;  // seconds since the hole took the cube
    float mRotateSpeed = 0;      // degrees per second
    float mVacuumRange = 0;
    float mDropRange = 0;
    float mDropStartRange = kDropStartRange;
    bool mIsInHole = false;
    // What SetTrailOn last asked of the trail (only the cube switches it), so asking again skips
    // loading the trail: kUnknown until the first ask, and again in a copy; kNone once the cube
    // was found to have no trail (headless cubes), so it is never asked again. Kept here, in
    // the lines every switch of a cube reads anyway, not beside the trail pointer.
    struct TrailSwitch {
        static constexpr int8_t kUnknown = -1, kNone = 2;
        int8_t on = kUnknown;  // 0 off, 1 on, or one of the above
        TrailSwitch() = default;
        TrailSwitch(const TrailSwitch&) {}
        TrailSwitch& operator=(const TrailSwitch&) {
            on = kUnknown;
            return *this;
        }
    };
    TrailSwitch mTrailSwitch;
    Vec3 mPixelPosition;
    Vec3 mCurrentHolePosition;
    // The shrink after the fall, run by the pull itself rather than a tween per cube: from
    // mShrinkFrom to zero over mShrinkSeconds of game time, eased by HoleCurve.
    bool mShrinking = false;
    // Nothing draws and the cube has fallen in: its transform keeps the pose of the fall and
    // mPixelPosition alone carries the pull on (see PullUnseen), while mPoseParent, the parent
    // it had then (null at the root), stays at the exact identity.
    bool mPoseDeferred = false;
    // While the pose waits, walks of the hole in which the cube is shown not to leave the drop
    // range pass it by unmoved (SkipFallStep), up to a limit on the hole's travel set at
    // mFallArmedAt; CatchUpFall replays the walks after mFallBase up to mFallLast.
    bool mFallArmed = false;
    const Transform* mPoseParent = nullptr;
    uint32_t mFallArmedAt = 0, mFallBase = 0, mFallLast = 0;  // walk numbers of the hole's PullLog
    double mFallTravelLimit = 0;                              // on PullLog::Entry::travel
    double mShrinkElapsed = 0;
    float mShrinkSeconds = 0;
    Vec3 mShrinkFrom;
    double mTrailOffAt = -1;  // real time at which the trail goes off; < 0 = not pending

public:
    bool IsGoldenFishPixel = false;
    Weak<PixelObject> pixelObject;  // the picture the cube was made for

    // Content of the cube template.
    EaseCurve HoleCurve;                         // easing of the final shrink
    class MeshRenderer* MeshRenderer = nullptr;  // falls back to the object's own renderer
    class Trail* Trail = nullptr;                // falls back to the object's own trail

    MaterialOverrides PropertyBlock;  // the cube's colour overrides ("_Color")
    // The cube's current colour; captures darken it only in a drawn world (nothing else reads it).
    Color32 UsedColor;
    float h = 0, s = 0, v = 0;  // UsedColor in hue, saturation, value, each 0..1

    // Base start-up; not fallen in, trail off.
    void Initialize(GameManager* gameManager) override;

    // A hole's trigger touched the cube (the hole checked the tag and that it is not the
    // cube's CurrentHole already).
    void Detach(Hole* targetHole);
    // One step of the pull; the hole calls it every frame while the cube is in its set.
    void Vacuuming();
    // One step for each of `count` cubes, in order: `walker` walking (a copy of) its own set. A
    // cube whose hole is the walker needs no lookup. Loads cubes a few steps ahead. The walker
    // has begun the walk in its pullLog.
    static void PullAll(Hole& walker, Pixel* const* cubes, size_t count);
    // Cache hints for the pull loop: start loading what Vacuuming reads of this cube, first
    // the cube, a few cubes later its transform.
    void PrefetchPull() const;
    void PrefetchPullTransform() const;
    // Distance from the cube to where the hole was last seen.
    float CurrentDistanceToHole() const;
    // The hole merges: stop, stop animations, back to the pool. The hole empties its set itself.
    void DeactivateForMerge();
    // Leaves CurrentHole's set (if any) and goes back to the pool.
    void Deactivate();

    // Steps of a capture, in the order Detach runs them.
    void Tornado(Hole* targetHole);         // a free cube leaves its picture for the hole
    void TransferToHole(Hole* targetHole);  // a pulled cube changes hole
    void SetVacuumValues();                 // ranges, speed, swirl direction, re-parent
    void SetVacuumColor();                  // darker by kDarkenStep in saturation and value
    void SwallowBlackHole();                // falls in: pays once, black, shrinks, then pool

    // Sets the colour as the factory does: UsedColor, "_Color" in the block, block on the renderer.
    // In a world nothing draws it keeps no colour at all (only the renderer would read it).
    void SetColor(Color32 color, const MaterialOverrides& block);

    bool IsInHole() const { return mIsInHole; }
    float VacuumRange() const { return mVacuumRange; }
    float DropRange() const { return mDropRange; }
    float MoveSpeed() const { return mMoveSpeed; }
    float RotateSpeed() const {
        SettleFall();
        return mRotateSpeed;
    }
    float RotateLerpValue() const {
        SettleFall();
        return mRotateLerpValue;
    }

    // Pool hooks.
    GameObject& PooledGameObject() const override { return Object(); }
    void ResetObject() override;
    void PrefetchParked() const override { PrefetchPull(); }

    void RemapReferences(const CloneMap& map) override;

    // The cube's body: the sphere that enters the holes' triggers.
    SphereCollider* Body();

    // HSV <-> 8-bit colour, each HSV channel 0..1 (hue wraps).
    static void RgbToHsv(Color32 c, float& h, float& s, float& v);
    static Color32 HsvToRgb(float h, float s, float v, uint8_t alpha);

protected:
    void OnDestroy() override;

private:
    // The step, with CurrentHole looked up; `walked`: in a walk of that hole (Hole::VacuumPixels).
    void Pull(Hole& hole, bool drawn, bool walked);
    // The step of a fallen cube nobody sees; false (after writing the pose back) when the level
    // node has left the identity and the full step must run instead.
    bool PullUnseen(Hole& hole, float dt);
    Quat Rotate(float dt);  // the swirl's turn of this step
    void Move(float dt);
    void ChangeSize();
    // One frame of the shrink; the last one sends the cube to the pool. Unshown, only the timer
    // runs until that last frame.
    void StepShrink(float dt, bool shown);
    Vec3 ShrinkScale() const;  // the scale the shrink has reached
    void ShowDeferredPose();   // the position and scale the full step would have left
    // The walk-skipping of a fallen cube nobody sees (see mFallArmed). SkipFallStep is true when
    // this walk's step could be left out (only the shrink's timer ran); ArmFall sets the limits
    // after a step taken in full; CatchUpFall replays the walks left out; SettleFall does that
    // for a reader of the pull's state.
    bool SkipFallStep(const Hole& hole, float dt);
    void ArmFall(const Hole& hole);
    void CatchUpFall();
    void SettleFall() const;
    void ApplyColor();
    bool Shown() const;  // the world is drawn, so the cube's colour has a reader
    Transform* LevelParent();
    class MeshRenderer* Renderer();
    class Trail* TrailRenderer();
    void SetTrailOn(bool on);

    // The object was searched already for a renderer or trail the template did not name, so a
    // cube made without them does not search again on every switch; cleared in a copy.
    struct LookedUp {
        bool renderer = false, trail = false;
        LookedUp() = default;
        LookedUp(const LookedUp&) {}
        LookedUp& operator=(const LookedUp&) {
            renderer = trail = false;
            return *this;
        }
    };
    LookedUp mLookedUp;
    Weak<Transform> mLevelParent;  // cached LevelManager::ParentObjectForInstatiniate()
    Weak<SphereCollider> mBody;
};

}  // namespace pm
