#include "platform/world/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/world/game_object.h"

namespace pm {

ObjectId Transform::Id() const { return mOwner->Id(); }

bool Transform::IsExactIdentity() const {
    UpdateWorld();
    // memcpy rather than std::bit_cast: the web toolchain's library has no bit_cast yet.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    constexpr uint32_t kOne = 0x3f800000u;
    const Vec3& p = mWorldPosition;
    const Quat& q = mWorldRotation;
    const Vec3& s = mWorldScale;
    return (bits(p.x) | bits(p.y) | bits(p.z) | bits(q.x) | bits(q.y) | bits(q.z)) == 0 && bits(q.w) == kOne &&
           bits(s.x) == kOne && bits(s.y) == kOne && bits(s.z) == kOne;
}

void Transform::MarkDirty() {
    // A dirty node's descendants are all dirty already (a child is only recomputed after
    // its parent), so the walk can stop there.
    if (mDirty) return;
    mDirty = true;
    MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
    if (mChildrenDirty) return;
    for (Transform* c : mChildren) c->MarkDirty();
    mChildrenDirty = true;
}

void Transform::Touch() {
    // This node changed: it and all below must recompute, even if it was dirty already
    // (its children may have been recomputed since).
    NotifyWatcher();
    mDirty = true;
    MarkChildrenDirty();
}

void Transform::RecomputeWorld() const {
    if (mParent) {
        mParent->UpdateWorld();
        mParent->mChildrenDirty = false;  // this child is clean now
        mWorldRotation = mParent->mWorldRotation * mLocalRotation;
        mWorldScale = Scale(mParent->mWorldScale, mLocalScale);
        mWorldPosition =
            mParent->mWorldPosition + mParent->mWorldRotation * Scale(mParent->mWorldScale, mLocalPosition);
    } else {
        mWorldPosition = mLocalPosition;
        mWorldRotation = mLocalRotation;
        mWorldScale = mLocalScale;
    }
    mDirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    mLocalPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quat q) {
    mLocalRotation = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    mLocalScale = s;
    if (mDirty) {
        Touch();
        return;
    }
    // Clean (so the parent is too): of this node's world pose only the scale depends on its own
    // scale, so refresh it in place with RecomputeWorld's arithmetic. Shrinking cubes scale
    // every frame and are read right after.
    mWorldScale = mParent ? Scale(mParent->mWorldScale, s) : s;
    NotifyWatcher();
    MarkChildrenDirty();
}

void Transform::SetPosition(Vec3 p) {
    if (!mParent) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(mParent->InverseTransformPoint(p));
}

void Transform::SetRotation(Quat q) {
    if (!mParent) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(mParent->Rotation().Inverse() * q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    // One parent lookup and one invalidation for both (cubes in flight set both every frame).
    AssignWorldPose(p, q);
    Touch();
}

void Transform::Translate(Vec3 delta, Space space) {
    Vec3 worldDelta = space == Space::World ? delta : Rotation() * delta;
    SetPosition(Position() + worldDelta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Quat::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(mLocalRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return mWorldPosition + mWorldRotation * Scale(mWorldScale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    return SafeDivide(mWorldRotation.Inverse() * (world - mWorldPosition), mWorldScale);
}

int Transform::SiblingIndex() const {
    if (!mParent) return 0;
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->mParent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return *t;
}

void Transform::AttachTo(Transform* parent) {
    if (mParent) {
        // A transform is listed once: stop at it (pooled cubes leave long lists all the time).
        auto& siblings = mParent->mChildren;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) siblings.erase(it);
    }
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    Touch();
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == mParent) return true;
    if (parent && parent->IsChildOf(*this)) return false;
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    AttachTo(parent);
    if (keepWorldPose) {
        // SetPosition, SetRotation and SetLocalScale in one: the same arithmetic, one Touch.
        AssignWorldPose(position, rotation);
        mLocalScale = parent ? SafeDivide(scale, parent->mWorldScale) : scale;  // world is fresh
        Touch();
    }
    mOwner->OnParentChanged();
    return true;
}

}  // namespace pm
