// Transform: the position, rotation and scale of a scene object in its parent's space.
//
// World values are composed from the parent chain and cached; changing a transform marks it
// and every descendant dirty, and the next read recomputes only what is needed. Scale
// composes component-wise ("lossy" scale), which is exact for the axis-aligned scales the
// game uses. Every scene object owns exactly one Transform.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/child_list.h"
#include "platform/world/object_id.h"

namespace pm {

class GameObject;

enum class Space { Self, World };

// Aligned to a cache line so the pose layout below lands on line boundaries.
class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : mOwner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return *mOwner; }
    ObjectId Id() const;

    // Local pose, relative to the parent (or the world for a root).
    Vec3 LocalPosition() const { return mLocalPosition; }
    Quat LocalRotation() const { return mLocalRotation; }
    Vec3 LocalScale() const { return mLocalScale; }
    Vec3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    // On a clean node only the world scale is refreshed, in place (shrinking cubes scale every
    // frame and are read right after).
    void SetLocalScale(Vec3 s) {
        mLocalScale = s;
        if (mDirty) {
            Touch();
            return;
        }
        // Clean, so the parent is too: of this node's world pose only the scale depends on its own
        // scale; RecomputeWorld's arithmetic.
        mWorldScale = mParent ? Scale(mParent->mWorldScale, s) : s;
        NotifyWatcher();
        if (!mChildrenDirty) MarkChildrenDirty();
    }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    // World pose.
    Vec3 Position() const {
        UpdateWorld();
        return mWorldPosition;
    }
    Quat Rotation() const {
        UpdateWorld();
        return mWorldRotation;
    }
    Vec3 LossyScale() const {
        UpdateWorld();
        return mWorldScale;
    }
    // Brings the cached world pose up to date (the getters above do it themselves).
    void UpdateWorld() const {
        if (mDirty) RecomputeWorld();
    }
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);
    // SetPositionAndRotation(p, (turn * Rotation()).Normalized()) in one inline step: cubes in
    // flight turn and move every frame. At the root or under a parent at the exact identity the
    // world pose is written along with the local one, so the next read recomputes nothing.
    void TurnAndMoveTo(const Vec3& p, const Quat& turn) {
        UpdateWorld();
        const Quat q = (turn * mWorldRotation).Normalized();
        if (!mParent || mParent->IsExactIdentity()) {
            AssignIdentityParentPose(p, q);
            NotifyWatcher();
            if (!mChildrenDirty) MarkChildrenDirty();
            return;
        }
        AssignWorldPose(p, q);
        NotifyWatcher();
        mDirty = true;
        if (!mChildrenDirty) MarkChildrenDirty();
    }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // Moves by `delta`, in world axes or the object's own axes.
    void Translate(Vec3 delta, Space space = Space::Self);
    // Turns by Euler angles in degrees about the object's own axes or the world axes.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);

    // Local point / direction to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    // Hierarchy. With keepWorldPose the object stays where it is on screen (the default);
    // without it the local pose is kept. Re-parenting into its own subtree is refused.
    Transform* Parent() const { return mParent; }
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    // SetPositionAndRotation(position, rotation), then SetParent(parent, true): the same
    // arithmetic and the same end state. From the root, as a pooled object is taken, it goes in
    // one step: the root pose is never read back.
    bool PlaceUnder(Transform* parent, Vec3 position, Quat rotation);
    int ChildCount() const { return static_cast<int>(mChildren.Size()); }
    Transform& Child(int index) const { return *mChildren.At(static_cast<size_t>(index)); }
    // In attach order; valid until a child is added or removed.
    std::span<Transform* const> Children() const { return mChildren.View(); }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    // World position, rotation and lossy scale with one refresh of the cache.
    void GetWorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
        UpdateWorld();
        position = mWorldPosition;
        rotation = mWorldRotation;
        scale = mWorldScale;
    }

    // Engine use: `(*flags)[index]` is set to 1 whenever this transform's own local pose or its
    // parent changes (not when only an ancestor moves), so a system that caches a pose relative
    // to the parent knows when to refresh it. One watcher per transform; null stops watching.
    void WatchLocalChanges(std::vector<uint8_t>* flags, int index) {
        mChangeFlags = flags;
        mChangeIndex = index;
    }
    bool IsWatched() const { return mChangeFlags != nullptr; }
    bool IsWatchedBy(const std::vector<uint8_t>* flags, int index) const {
        return mChangeFlags == flags && mChangeIndex == index;
    }
    // Raises the watcher's flag (also used when the object's tag changes).
    void NotifyWatcher() const {
        if (mChangeFlags) (*mChangeFlags)[static_cast<size_t>(mChangeIndex)] = 1;
    }

    // World position all +0, rotation (+0, +0, +0, 1), scale (1, 1, 1), bit for bit; refreshes
    // the cache first. Inline: every pulled cube asks it of its parent every frame.
    bool IsExactIdentity() const {
        UpdateWorld();
        constexpr uint32_t kOne = 0x3f800000u;
        const Vec3& p = mWorldPosition;
        const Quat& q = mWorldRotation;
        const Vec3& s = mWorldScale;
        return (FloatBits(p.x) | FloatBits(p.y) | FloatBits(p.z) | FloatBits(q.x) | FloatBits(q.y) | FloatBits(q.z)) ==
                   0 &&
               FloatBits(q.w) == kOne && FloatBits(s.x) == kOne && FloatBits(s.y) == kOne && FloatBits(s.z) == kOne;
    }

private:
    friend class GameObject;
    friend class World;

    // Sets the local position and rotation that place this transform at world pose (p, q) under
    // its current parent; the caller touches it. Every world-pose setter goes through here, so
    // they all round alike.
    void AssignWorldPose(const Vec3& p, const Quat& q) {
        if (!mParent) {
            mLocalPosition = p;
            mLocalRotation = q.Normalized();
            return;
        }
        const Transform& parent = *mParent;
        parent.UpdateWorld();
        const Quat inverse = parent.mWorldRotation.Inverse();
        mLocalPosition = SafeDivide(inverse * (p - parent.mWorldPosition), parent.mWorldScale);
        mLocalRotation = (inverse * q).Normalized();
    }
    // World pose (p, q) at the root or under a parent whose world pose is the exact identity,
    // with the world cache written too. There, going world to local through the parent and back
    // gives p and q.Normalized() again, up to the sign of zero components: the parent's terms are
    // products with exact zeros and ones. The root's formula is used so both spaces agree.
    void AssignIdentityParentPose(const Vec3& p, const Quat& q) {
        mLocalPosition = p;
        mLocalRotation = q.Normalized();
        mWorldPosition = mLocalPosition;
        mWorldRotation = mLocalRotation;
        mWorldScale = mLocalScale;  // 1 * s is s, bit for bit
        mDirty = false;
        if (mParent) mParent->mChildrenDirty = false;  // this child is clean, as RecomputeWorld leaves it
    }
    // a / b per axis, 0 where b is 0 (world to local through a flat scale).
    static Vec3 SafeDivide(Vec3 a, Vec3 b) {
        auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
        return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
    }

    void MarkDirty();
    void MarkChildrenDirty();
    void Touch();
    void RecomputeWorld() const;
    void AttachTo(Transform* parent);  // no pose adjustment

    // Laid out for the frame's draw list, which reads every drawn object's pose in turn: the
    // first cache line holds what a clean read needs (the dirty flag and the world pose); the
    // second the local pose and the parent link, all that working out a riding object's world
    // pose reads of the object itself.
    mutable bool mDirty = true;
    // Every child is dirty already (none has recomputed since this node last marked them), so
    // marking them again can be skipped: a moving picture whose cubes nobody reads costs
    // nothing per cube. A child clears it when it recomputes.
    mutable bool mChildrenDirty = false;
    mutable Vec3 mWorldPosition;
    mutable Quat mWorldRotation;
    mutable Vec3 mWorldScale = Vec3::One();
    int mChangeIndex = -1;
    GameObject* mOwner;

    Vec3 mLocalPosition;
    Quat mLocalRotation;
    Vec3 mLocalScale = Vec3::One();
    Transform* mParent = nullptr;
    std::vector<uint8_t>* mChangeFlags = nullptr;
    uint64_t mSiblingTicket = 0;  // this transform's ticket in its parent's child list
    ChildList mChildren;
};

}  // namespace pm
