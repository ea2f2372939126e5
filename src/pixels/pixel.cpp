#include "pixels/pixel.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object.h"
#include "pixels/pixel_object_move.h"
#include "platform/animation/tween_shortcuts.h"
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

void Pixel::Tornado(Hole* targetHole) {
    CurrentHole = targetHole;
    SetVacuumValues();
    SetVacuumColor();
    if (PixelObject* picture = pixelObject.Get()) picture->PixelListDelete(this);
    targetHole->AddToVacuumingPixelList(this);
}

void Pixel::TransferToHole(Hole* targetHole) {
    if (Hole* old = CurrentHole.Get()) old->RemoveFromVacuumingPixelList(this);
    CurrentHole = targetHole;
    SetVacuumValues();
    SetVacuumColor();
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
    PropertyBlock = block;
    PropertyBlock.SetColor(ColorProperty(), Color::FromRgba8(color.r, color.g, color.b, color.a));
    UsedColor = color;
    ApplyColor();
}

void Pixel::Vacuuming() {
    if (Hole* hole = CurrentHole.Get()) Pull(*hole);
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

inline void Pixel::StepShrink(float dt) {
    mShrinkElapsed += static_cast<double>(std::max(dt, 0.0f));
    Transform& t = GetTransform();
    if (mShrinkSeconds <= 0 || mShrinkElapsed >= static_cast<double>(mShrinkSeconds)) {
        t.SetLocalScale(Vec3::Zero());
        mShrinking = false;
        Deactivate();
        return;
    }
    const float k = HoleCurve.Evaluate(static_cast<float>(mShrinkElapsed / static_cast<double>(mShrinkSeconds)));
    t.SetLocalScale(mShrinkFrom * (1.0f - k));
}

inline void Pixel::Pull(Hole& hole) {
    if (!IsVacuuming) return;
    const Time& time = GetWorld().GetTime();
    if (mTrailOffAt >= 0 && time.unscaledTime >= mTrailOffAt) {
        mTrailOffAt = -1;
        SetTrailOn(false);
    }
    const float dt = time.deltaTime;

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
    if (mShrinking) StepShrink(dt);
}

void Pixel::PullAll(Hole& walker, Pixel* const* cubes, size_t count) {
    // Cubes are scattered over the heap: start loading a cube some steps ahead, and its
    // transform a few steps later, when the cube's own lines are there to say where it is.
    constexpr size_t kCubeAhead = 8, kTransformAhead = 4;
    for (size_t i = 0; i < std::min(kCubeAhead, count); ++i) cubes[i]->PrefetchPull();
    for (size_t i = 0; i < std::min(kTransformAhead, count); ++i) cubes[i]->PrefetchPullTransform();
    const ObjectId walkerId = walker.Id();
    for (size_t i = 0; i < count; ++i) {
        if (i + kCubeAhead < count) cubes[i + kCubeAhead]->PrefetchPull();
        if (i + kTransformAhead < count) cubes[i + kTransformAhead]->PrefetchPullTransform();
        Pixel& cube = *cubes[i];
        // Same id: the very hole, alive, so CurrentHole.Get() would return it.
        if (cube.CurrentHole.Id() == walkerId) {
            cube.Pull(walker);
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
    PropertyBlock.SetColor(ColorProperty(), Color::Black());
    ApplyColor();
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

float Pixel::CurrentDistanceToHole() const { return Distance(GetTransform().Position(), mCurrentHolePosition); }

void Pixel::DeactivateForMerge() {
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
    if (mTrailSwitch.on == wanted) return;
    if (class Trail* trail = TrailRenderer()) {
        trail->SetEmitting(on);
        trail->SetEnabled(on);
        mTrailSwitch.on = wanted;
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
