#include "pixels/pixel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_move.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/base/assert.h"
#include "platform/base/prefetch.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/render/trail.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

namespace {

MaterialPropertyId ColorProperty() {
    static const MaterialPropertyId id = MaterialPropertyFromName("_Color");
    return id;
}

TagId PixelTag() {
    static const TagId tag = TagFromName(TAGS::PIXEL);
    return tag;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 delta = to - from;
    float length = delta.Length();
    if (length <= maxStep || length <= 1e-6f) return to;
    return from + delta * (maxStep / length);
}

}  // namespace

void Pixel::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mIsInHole = false;
    SetTrailOn(false);
}

void Pixel::Detach(Hole* targetHole) {
    if (!targetHole) return;
    if (Hole* current = CurrentHole.Get()) {
        // A lower hole never steals a cube, and a cube that has paid stays paid.
        if (targetHole->mLevel < current->mLevel || mIsInHole) return;
        TransferToHole(targetHole);
        return;
    }
    // Keep the mover before the picture may lose its last cube.
    PixelObject* picture = pixelObject.Get();
    class PixelObjectMove* mover = picture ? picture->ParentPixelObjectMove : nullptr;
    Tornado(targetHole);
    if (mover) mover->CollisionWithHole(targetHole);
    if (class MeshRenderer* renderer = Renderer()) renderer->SetEnabled(true);
}

bool Pixel::Shown() const { return GetWorld().GetServices().application.drawn; }

void Pixel::Tornado(Hole* targetHole) {
    CurrentHole = targetHole;
    SetVacuumValues();
    // Only the renderer reads the cube's colour, and a cube that is never drawn carries none.
    if (Shown()) SetVacuumColor();
    if (PixelObject* picture = pixelObject.Get()) picture->PixelListDelete(this);
    targetHole->AddToVacuumingPixelList(this);
}

void Pixel::TransferToHole(Hole* targetHole) {
    if (Hole* old = CurrentHole.Get()) old->RemoveFromVacuumingPixelList(this);
    CurrentHole = targetHole;
    SetVacuumValues();
    if (Shown()) SetVacuumColor();
    targetHole->AddToVacuumingPixelList(this);
}

void Pixel::SetVacuumValues() {
    Hole* hole = CurrentHole.Get();
    if (!hole) return;
    Random& random = DefaultRandom();

    SetTrailOn(true);
    mTrailOffAt = GetWorld().GetTime().unscaledTime + kTrailSeconds;

    mVacuumRange = hole->GetColliderRadius() + hole->HoleSize + static_cast<float>(random.Range(0, 10));
    mDropRange = mDropStartRange + hole->HoleSize * 8.0f;
    mMoveSpeed = hole->HoleSize * static_cast<float>(random.Range(15, 25));
    startDistance = Distance(GetTransform().Position(), hole->GetTransform().Position());
    rotationScaleTurn = static_cast<int>(hole->mDirection);

    // The cube leaves its picture's frame so it no longer rides with it.
    GetTransform().SetParent(LevelParent(), true);
    IsVacuuming = true;
}

void Pixel::SetVacuumColor() {
    RgbToHsv(UsedColor, h, s, v);
    s = Clamp01(s - kDarkenStep);
    v = Clamp01(v - kDarkenStep);
    UsedColor = HsvToRgb(h, s, v, UsedColor.a);
    PropertyBlock.SetColor(ColorProperty(), Color::FromRgba8(UsedColor.r, UsedColor.g, UsedColor.b, UsedColor.a));
    ApplyColor();
}

void Pixel::SetColor(Color32 color, const MaterialOverrides& block) {
    // Only the renderer reads a cube's colour, and the cubes of a world nothing draws carry
    // none: writing it there would only load the cube's two colour lines, cold, every time a
    // picture is made.
    if (!Shown()) return;
    PropertyBlock = block;
    PropertyBlock.SetColor(ColorProperty(), Color::FromRgba8(color.r, color.g, color.b, color.a));
    UsedColor = color;
    ApplyColor();
}

void Pixel::Vacuuming() {
    if (Hole* hole = CurrentHole.Get()) Pull(*hole, GetWorld().GetServices().application.drawn, false);
}

void Pixel::PrefetchPull() const {
    // The component's header (vtable, transform and world pointers) and the pull state right
    // past the bases, from IsVacuuming to mTrailOffAt. Reads nothing of the cube itself, so it
    // never waits.
    PrefetchRead(this);
    const char* own = reinterpret_cast<const char*>(&IsVacuuming);
    const char* end = reinterpret_cast<const char*>(&mTrailOffAt + 1);
    PrefetchBytes(own, static_cast<unsigned>(end - own));
    PrefetchRead(end - 1);  // the last line when the block does not start on one
}

void Pixel::PrefetchPullTransform() const {
    // Reads the transform pointer: call it once PrefetchPull's lines have had time to arrive.
    const Transform* t = &GetTransform();
    PrefetchBytes(t, sizeof(Transform));
    PrefetchRead(reinterpret_cast<const char*>(t + 1) - 1);
}

// Rotate, Move and StepShrink are inlined into the step: together they are most of a pulled
// cube's frame.
inline Quat Pixel::Rotate(float dt) {
    mRotateLerpValue += dt;
    mRotateSpeed = 20.0f + (200.0f - 20.0f) * std::min(1.0f, mRotateLerpValue);
    // The closer the cube, the faster it circles.
    float degrees = mRotateSpeed * static_cast<float>(rotationScaleTurn) * dt *
                    (startDistance / std::max(1.0f, mCurrentDistanceToHole));
    if (degrees == 0) return Quat::Identity();
    Quat turn = Quat::AngleAxis(degrees, Vec3::Up());
    mPixelPosition = mCurrentHolePosition + turn * (mPixelPosition - mCurrentHolePosition);
    return turn;
}

inline void Pixel::Move(float dt) {
    // Only the first two phases draw; a falling cube (most of a pull) skips the source's lookup.
    const float d = mCurrentDistanceToHole;
    if (d > mVacuumRange) {
        float step = speedScale * mMoveSpeed * DefaultRandom().Range(0.5f, 1.0f) * dt;
        mPixelPosition = MoveTowards(mPixelPosition, mCurrentHolePosition, step);
    } else if (d > mDropRange) {
        Vec3 level{mCurrentHolePosition.x, mPixelPosition.y, mCurrentHolePosition.z};
        float step = speedScale * mMoveSpeed * DefaultRandom().Range(2.0f, 2.5f) * dt;
        mPixelPosition = MoveTowards(mPixelPosition, level, step);
    } else {
        Vec3 below{mPixelPosition.x, kFallDepth, mPixelPosition.z};
        mPixelPosition = MoveTowards(mPixelPosition, below, speedScale * mMoveSpeed * dt);
        if (!mIsInHole) SwallowBlackHole();
    }
}

inline Vec3 Pixel::ShrinkScale() const {
    const float k = HoleCurve.Evaluate(static_cast<float>(mShrinkElapsed / static_cast<double>(mShrinkSeconds)));
    return mShrinkFrom * (1.0f - k);
}

inline void Pixel::StepShrink(float dt, bool shown) {
    mShrinkElapsed += static_cast<double>(std::max(dt, 0.0f));
    if (mShrinkSeconds <= 0 || mShrinkElapsed >= static_cast<double>(mShrinkSeconds)) {
        // The pool keeps the scale (parking and taking keep the world pose), so it is written
        // even when nothing draws; the position and turn it overwrites.
        GetTransform().SetLocalScale(Vec3::Zero());
        mShrinking = false;
        mPoseDeferred = false;
        Deactivate();
        return;
    }
    if (shown) GetTransform().SetLocalScale(ShrinkScale());
}

void Pixel::ShowDeferredPose() {
    // The full step left the local position at mPixelPosition (under a parent at the identity)
    // and the scale at the shrink's; the turn nothing reads before the pool overwrites it.
    Transform& t = GetTransform();
    t.SetLocalPosition(mPixelPosition);
    t.SetLocalScale(ShrinkScale());
    mPoseDeferred = false;
}

namespace {

bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Largest a >= 0 with (h + a)^2 + (v + a)^2 <= b^2, or a negative value when even a = 0 fails.
double RoomToTravel(double h, double v, double b) {
    const double c = h * h + v * v - b * b;
    if (c > 0) return -1;
    const double sum = h + v;
    return (-sum + std::sqrt(sum * sum - 2 * c)) / 2;
}

}  // namespace

void Pixel::ArmFall(const Hole& hole) {
    // Sets how far the hole may travel before a step could take the cube out of the drop range
    // (where it draws random numbers); until then the walks may pass it by. Exactly, a step
    // keeps the cube's level distance to the hole's axis (the swirl turns about it, the fall is
    // straight down) but for the hole's own travel, and only lowers the cube, by at most the
    // fall speed times the step and never below kFallDepth. The steps before the shrink's last
    // take less time together than the shrink has left. The margin covers the rounding of the
    // most steps the log keeps, with room to spare.
    mFallArmed = false;
    const PullLog& log = hole.pullLog;
    const PullLog::Entry& now = log.Latest();
    if (!SameBits(mCurrentHolePosition, now.hole)) return;
    const double range = std::min(mVacuumRange, mDropRange);
    const double fallSpeed = double(speedScale) * double(mMoveSpeed);
    const double left = double(mShrinkSeconds) - mShrinkElapsed;
    const Vec3 p = mPixelPosition, c = mCurrentHolePosition;
    const double y = p.y, cy = c.y;
    if (!(y >= kFallDepth) || !(fallSpeed >= 0) || !(left >= 0) || !std::isfinite(fallSpeed * left)) return;
    const double magnitude = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) +
                             std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) + range - kFallDepth;
    if (!std::isfinite(magnitude)) return;
    const double margin = PullLog::kCapacity * 32.0 * double(FLT_EPSILON) * magnitude + 1e-4;
    const double level = std::hypot(double(p.x) - double(c.x), double(p.z) - double(c.z));
    const double lowest = std::max(double(kFallDepth), y - fallSpeed * left * (1 + 1e-6));
    const double travel = RoomToTravel(level, std::max(std::fabs(y - cy), std::fabs(lowest - cy)), range - margin);
    // Worth it only when the hole, at its recent speed, keeps well inside that for the rest.
    if (!(travel >= 2 * log.RecentSpeed() * left + 1e-3)) return;
    mFallArmed = true;
    mFallArmedAt = mFallBase = mFallLast = log.Walk();
    mFallTravelLimit = now.travel + travel;
}

inline bool Pixel::SkipFallStep(const Hole& hole, float dt) {
    if (!mFallArmed) return false;
    const PullLog& log = hole.pullLog;
    const uint32_t walk = log.Walk();
    // Only the very next walk, while the log still holds every walk since the limits were set.
    if (walk != mFallLast + 1 || walk - mFallArmedAt > PullLog::kCapacity - 2) return false;
    const PullLog::Entry& now = log.Latest();
    if (!(now.travel <= mFallTravelLimit && now.dt >= 0 && now.dt == dt)) return false;
    if (mPoseParent && !mPoseParent->IsExactIdentity()) return false;
    if (!SameBits(hole.GetTransform().Position(), now.hole)) return false;
    mFallLast = walk;
    StepShrink(dt, false);
    return true;
}

void Pixel::CatchUpFall() {
    if (!mPoseDeferred || !mFallArmed || mFallBase == mFallLast) return;
    const Hole* hole = CurrentHole.Get();
    PM_ASSERT(hole);
    if (!hole) return;
    // The same steps as PullUnseen's, with what each walk saw; none of them left the drop range.
    for (uint32_t walk = mFallBase + 1; walk != mFallLast + 1; ++walk) {
        const PullLog::Entry& step = hole->pullLog.At(walk);
        mCurrentHolePosition = step.hole;
        mCurrentDistanceToHole = Distance(mPixelPosition, mCurrentHolePosition);
        PM_ASSERT(mCurrentDistanceToHole <= mVacuumRange && mCurrentDistanceToHole <= mDropRange);
        Rotate(step.dt);
        Move(step.dt);
    }
    mFallBase = mFallLast;
}

void Pixel::SettleFall() const {
    // Replaying changes no outcome, only when the work is done; the cube is never const itself.
    const_cast<Pixel*>(this)->CatchUpFall();
}

inline bool Pixel::PullUnseen(Hole& hole, float dt) {
    // Headless, a fallen cube's transform is read by nobody until the pool overwrites it: the
    // body is off, so physics no longer watches it, and no picture counts it. Where it is still
    // decides the pull's phase (and with it the random draws), so the swirl and the move run as
    // in the full step, on mPixelPosition, which the full step would read back bit for bit from
    // a transform under a parent at the exact identity.
    // The parent outlives the cube: destroying it destroys the cube, which leaves the set.
    PM_ASSERT(GetTransform().Parent() == mPoseParent);
    if (mPoseParent && !mPoseParent->IsExactIdentity()) {
        ShowDeferredPose();
        return false;
    }
    mCurrentHolePosition = hole.GetTransform().Position();
    mCurrentDistanceToHole = Distance(mPixelPosition, mCurrentHolePosition);
    Rotate(dt);
    Move(dt);
    StepShrink(dt, false);
    return true;
}

inline void Pixel::Pull(Hole& hole, bool drawn, bool walked) {
    if (!IsVacuuming) return;
    const Time& time = GetWorld().GetTime();
    if (mTrailOffAt >= 0 && time.unscaledTime >= mTrailOffAt) {
        mTrailOffAt = -1;
        SetTrailOn(false);
    }
    const float dt = time.deltaTime;
    if (mPoseDeferred) {
        if (walked && SkipFallStep(hole, dt)) return;
        CatchUpFall();
        if (PullUnseen(hole, dt)) {
            // Limits are set once a life and again when they ran out; a step outside a walk of
            // the hole is not in its log, so no skipping from there.
            const bool ranOut = mFallArmed;
            mFallArmed = false;
            if (walked && ranOut && mPoseDeferred) ArmFall(hole);
            return;
        }
    }

    Transform& t = GetTransform();
    mCurrentHolePosition = hole.GetTransform().Position();
    mPixelPosition = t.Position();
    mCurrentDistanceToHole = Distance(mPixelPosition, mCurrentHolePosition);
    const Quat turn = Rotate(dt);
    Move(dt);
    // The swirl turns the cube too; both go to the transform in one write.
    t.TurnAndMoveTo(mPixelPosition, turn);
    // Started by this very step when the cube fell in just now: its first frame of shrinking is
    // this frame, as a tween started here would have had.
    if (!mShrinking) return;
    StepShrink(dt, true);
    // Still falling with nothing to draw it, and placed so that its world position is its local
    // one: from the next step only the position counts, and the pull keeps that itself.
    if (mShrinking && !drawn && (!t.Parent() || t.Parent()->IsExactIdentity())) {
        mPoseDeferred = true;
        mPoseParent = t.Parent();
        mFallArmed = false;
        if (walked) ArmFall(hole);
    }
}

void Pixel::PullAll(Hole& walker, Pixel* const* cubes, size_t count) {
    // Cubes are scattered over the heap: start loading a cube some steps ahead, and its
    // transform a few steps later, when the cube's own lines are there to say where it is.
    constexpr size_t kCubeAhead = 8, kTransformAhead = 4;
    for (size_t i = 0; i < std::min(kCubeAhead, count); ++i) cubes[i]->PrefetchPull();
    // A cube whose pose waits (headless, fallen in) does not read its transform.
    for (size_t i = 0; i < std::min(kTransformAhead, count); ++i) {
        if (!cubes[i]->mPoseDeferred) cubes[i]->PrefetchPullTransform();
    }
    const ObjectId walkerId = walker.Id();
    const bool drawn = walker.GetWorld().GetServices().application.drawn;
    const Time& time = walker.GetWorld().GetTime();
    const float dt = time.deltaTime;
    for (size_t i = 0; i < count; ++i) {
        if (i + kCubeAhead < count) cubes[i + kCubeAhead]->PrefetchPull();
        if (i + kTransformAhead < count && !cubes[i + kTransformAhead]->mPoseDeferred) {
            cubes[i + kTransformAhead]->PrefetchPullTransform();
        }
        Pixel& cube = *cubes[i];
        // Same id: the very hole, alive, so CurrentHole.Get() would return it.
        if (cube.CurrentHole.Id() == walkerId) {
            // Most unseen fallen cubes only let the walk pass: that needs no call into the step.
            // A trail timer due now, or any failed proof, goes the whole way.
            const bool trailDue = cube.mTrailOffAt >= 0 && time.unscaledTime >= cube.mTrailOffAt;
            if (cube.mFallArmed && cube.mPoseDeferred && cube.IsVacuuming && !trailDue &&
                cube.SkipFallStep(walker, dt)) {
                continue;
            }
            cube.Pull(walker, drawn, true);
        } else {
            cube.Vacuuming();
        }
    }
}

void Pixel::SwallowBlackHole() {
    if (mIsInHole) return;
    mIsInHole = true;
    Object().SetTagValue(0);  // "Untagged"
    if (SphereCollider* body = Body()) body->SetEnabled(false);
    if (Hole* hole = CurrentHole.Get()) hole->EarnPixelMoney(IsGoldenFishPixel);
    if (Shown()) {
        PropertyBlock.SetColor(ColorProperty(), Color::Black());
        ApplyColor();
    }
    ChangeSize();
}

void Pixel::ChangeSize() {
    // Shrinks over the time the fall would take at pull speed. Thousands of cubes fall a minute,
    // so the pull steps the shrink (StepShrink) instead of each cube starting a tween.
    float distance = Distance(mPixelPosition, mCurrentHolePosition);
    mShrinkSeconds = mMoveSpeed > 0 ? distance / mMoveSpeed : 0.0f;
    mShrinkElapsed = 0;
    mShrinkFrom = GetTransform().LocalScale();
    mShrinking = true;
}

float Pixel::CurrentDistanceToHole() const {
    SettleFall();
    return Distance(mPoseDeferred ? mPixelPosition : GetTransform().Position(), mCurrentHolePosition);
}

void Pixel::DeactivateForMerge() {
    // The pool keeps the scale: give it the one the shrink reached. The place it does not
    // keep (Reactivate sets it anew before anything reads it), so a waiting cube neither writes
    // it nor replays the walks it let pass.
    if (mPoseDeferred) {
        GetTransform().SetLocalScale(ShrinkScale());
        mPoseDeferred = false;
    }
    IsVacuuming = false;
    mShrinking = false;
    KillTweens(GetTransform());
    SetTrailOn(false);
    PoolSystem::DestroyPool(this);
}

void Pixel::Deactivate() {
    if (Hole* hole = CurrentHole.Get()) hole->RemoveFromVacuumingPixelList(this);
    SetTrailOn(false);
    PoolSystem::DestroyPool(this);
}

void Pixel::ResetObject() {
    mIsInHole = false;
    mShrinking = false;
    mPoseDeferred = false;
    mFallArmed = false;
    SetTrailOn(false);
    mTrailOffAt = -1;
    if (SphereCollider* body = Body()) body->SetEnabled(true);
    IsVacuuming = false;
    CurrentHole.Reset();
    Object().SetTagValue(PixelTag());
    mRotateLerpValue = 0;
}

void Pixel::OnDestroy() {
    // Never leave a dangling cube in a hole's set or a picture's list.
    if (Hole* hole = CurrentHole.Get()) hole->RemoveFromVacuumingPixelList(this);
    CurrentHole.Reset();
    if (PixelObject* picture = pixelObject.Get()) picture->ForgetPixel(this);
    PoolSystem::RemoveOnPool(this);
}

void Pixel::RemapReferences(const CloneMap& map) {
    map.Remap(MeshRenderer);
    map.Remap(Trail);
}

void Pixel::ApplyColor() {
    if (class MeshRenderer* renderer = Renderer()) renderer->SetOverrides(PropertyBlock);
}

Transform* Pixel::LevelParent() {
    if (Transform* cached = mLevelParent.Get()) return cached;
    GameManager* hub = GetGameManager();
    if (MissingManagers(hub, &GameManager::LevelManager)) return nullptr;
    Transform* parent = hub->LevelManager->ParentObjectForInstatiniate();
    mLevelParent = parent;
    return parent;
}

SphereCollider* Pixel::Body() { return CachedSphereCollider(); }

MeshRenderer* Pixel::Renderer() {
    if (!MeshRenderer && !mLookedUp.renderer) {
        MeshRenderer = CachedMeshRenderer();
        mLookedUp.renderer = true;
    }
    return MeshRenderer;
}

Trail* Pixel::TrailRenderer() {
    if (!Trail && !mLookedUp.trail) {
        Trail = GetComponent<class Trail>();
        mLookedUp.trail = true;
    }
    return Trail;
}

void Pixel::SetTrailOn(bool on) {
    // Asking a trail for the state it is in already changes nothing of it.
    const int8_t wanted = on ? 1 : 0;
    if (mTrailSwitch.on == wanted || mTrailSwitch.on == TrailSwitch::kNone) return;
    if (class Trail* trail = TrailRenderer()) {
        trail->SetEmitting(on);
        // Switching on clears the points, and nothing reads a cube's trail while it is off: drop
        // them now, so leaving the ribbon table does not copy them back into the cold trail.
        // The trail leaves the table at the same moment either way.
        if (!on) trail->Clear();
        trail->SetEnabled(on);
        mTrailSwitch.on = wanted;
    } else {
        mTrailSwitch.on = TrailSwitch::kNone;
    }
}

void Pixel::RgbToHsv(Color32 c, float& hue, float& saturation, float& value) {
    float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float delta = max - min;
    value = max;
    saturation = max > 0 ? delta / max : 0.0f;
    if (delta <= 0) {
        hue = 0;
        return;
    }
    float hh;
    if (max == r) {
        hh = (g - b) / delta;
        if (hh < 0) hh += 6.0f;
    } else if (max == g) {
        hh = (b - r) / delta + 2.0f;
    } else {
        hh = (r - g) / delta + 4.0f;
    }
    hue = hh / 6.0f;
}

Color32 Pixel::HsvToRgb(float hue, float saturation, float value, uint8_t alpha) {
    float r = value, g = value, b = value;
    if (saturation > 0) {
        float hh = (hue - std::floor(hue)) * 6.0f;
        int sector = static_cast<int>(hh) % 6;
        float f = hh - std::floor(hh);
        float p = value * (1 - saturation);
        float q = value * (1 - saturation * f);
        float t = value * (1 - saturation * (1 - f));
        switch (sector) {
            case 0: r = value, g = t, b = p; break;
            case 1: r = q, g = value, b = p; break;
            case 2: r = p, g = value, b = t; break;
            case 3: r = p, g = q, b = value; break;
            case 4: r = t, g = p, b = value; break;
            default: r = value, g = p, b = q; break;
        }
    }
    auto to8 = [](float x) { return static_cast<uint8_t>(std::lround(Clamp(x * 255.0f, 0.0f, 255.0f))); };
    return Color32{to8(r), to8(g), to8(b), alpha};
}

}  // namespace pm
