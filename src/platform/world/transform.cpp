#include "platform/world/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/world/game_object.h"

namespace pm {

// Three cache lines: the pose reads above prefetch and stream whole transforms.
static_assert(sizeof(Transform) == 192);

ObjectId Transform::Id() const { return mOwner->Id(); }

static bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void Transform::MarkDirty() {
    // A dirty node's descendants are all dirty already (a child is only recomputed after
    // its parent), so the walk can stop there.
    if (mDirty) return;
    mDirty = true;
    MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
    if (mChildrenDirty) return;
    for (Transform* c : mChildren.View()) c->MarkDirty();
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

void Transform::SetPosition(Vec3 p) {
    if (!mParent) {
        SetLocalPosition(p);
        return;
    }
    const Vec3 local = mParent->InverseTransformPoint(p);
    if (!mDirty && mParent->IsExactIdentity() && IsFinite(local)) {
        // Pictures ride their paths under the level object, which sits at the identity: there
        // RecomputeWorld would give +0 + (identity * local), which is `local` with every zero made
        // +0 (the identity's terms are all signed zeros or exact ones). Written now, the pose
        // stays fresh and the next read does no work. Rotation and scale keep their fresh values.
        mLocalPosition = local;
        mWorldPosition = {local.x + 0.0f, local.y + 0.0f, local.z + 0.0f};
        NotifyWatcher();
        if (!mChildrenDirty) MarkChildrenDirty();
        return;
    }
    SetLocalPosition(local);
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
    const auto siblings = mParent->mChildren.View();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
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
        // Pooled cubes leave the level object's long list all the time: the ticket finds the entry.
        mParent->mChildren.Remove(this, mSiblingTicket);
    }
    mParent = parent;
    if (parent) mSiblingTicket = parent->mChildren.PushBack(this);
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

bool Transform::PlaceUnder(Transform* parent, Vec3 position, Quat rotation) {
    if (mParent || !parent || parent->IsChildOf(*this)) {
        SetPositionAndRotation(position, rotation);
        return SetParent(parent, true);
    }
    // At the root the first call's world pose is (position, rotation.Normalized()) and the scale
    // its own: SetParent's keep-the-pose arithmetic starts from there.
    const Quat rootRotation = rotation.Normalized();
    AttachTo(parent);
    AssignWorldPose(position, rootRotation);
    mLocalScale = SafeDivide(mLocalScale, parent->mWorldScale);  // AssignWorldPose refreshed the parent
    Touch();
    mOwner->OnParentChanged();
    return true;
}

}  // namespace pm
