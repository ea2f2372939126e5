#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace pm {

// --- Collider ---------------------------------------------------------------------------------

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == mIsTrigger) return;
    bool registered = mSlot >= 0;
    if (registered) OnDisable();
    mIsTrigger = isTrigger;
    if (registered) OnEnable();
}

void Collider::AddTagFilter(std::string_view tag) { mTagFilter.push_back(TagFromName(tag)); }

void Collider::OnEnable() {
    PhysicsScene& physics = GetWorld().Physics();
    if (mIsTrigger) {
        physics.AddTrigger(*this);
    } else {
        physics.AddBody(*this);
    }
}

void Collider::OnDisable() {
    if (mSlot < 0) return;
    PhysicsScene& physics = GetWorld().Physics();
    if (mIsTrigger) {
        physics.RemoveTrigger(*this);
    } else {
        physics.RemoveBody(*this);
    }
}

float Collider::MaxScale() const {
    Vec3 s = GetTransform().LossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float SphereCollider::WorldBoundingRadius() const { return mRadius * MaxScale(); }

bool SphereCollider::Overlaps(Vec3 point, float radius) const {
    Vec3 c = GetTransform().TransformPoint(Center());
    float r = WorldBoundingRadius() + radius;
    return (point - c).LengthSquared() <= r * r;
}

float BoxCollider::WorldBoundingRadius() const {
    return Scale(mSize, GetTransform().LossyScale()).Length() * 0.5f;
}

bool BoxCollider::Overlaps(Vec3 point, float radius) const {
    // Work in the box's own frame, with the body radius measured in world units.
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 local = t.Rotation().Inverse() * (point - t.TransformPoint(Center()));
    Vec3 half = Scale(mSize, scale) * 0.5f;
    float dx = std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f);
    float dy = std::max(std::fabs(local.y) - std::fabs(half.y), 0.0f);
    float dz = std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f);
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

// --- PhysicsScene -----------------------------------------------------------------------------

void PhysicsScene::AddBody(Collider& c) {
    int slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<int>(mBodies.size());
        mBodies.push_back(nullptr);
        mX.push_back(0);
        mY.push_back(0);
        mZ.push_back(0);
        mRadius.push_back(0);
        mTags.push_back(0);
        for (Trigger& t : mTriggers) t.inside.resize(mBodies.size(), 0);
    }
    auto s = static_cast<size_t>(slot);
    mBodies[s] = &c;
    Vec3 p = c.GetTransform().TransformPoint(c.Center());
    mX[s] = p.x;
    mY[s] = p.y;
    mZ[s] = p.z;
    mRadius[s] = c.WorldBoundingRadius();
    mTags[s] = c.Object().TagValue();
    c.mSlot = slot;
    ++mLiveBodies;
}

void PhysicsScene::RemoveBody(Collider& c) {
    auto s = static_cast<size_t>(c.mSlot);
    mBodies[s] = nullptr;
    for (Trigger& t : mTriggers) t.inside[s] = 0;  // forgotten, no exit
    mFreeSlots.push_back(c.mSlot);
    c.mSlot = -1;
    --mLiveBodies;
}

void PhysicsScene::AddTrigger(Collider& c) {
    c.mSlot = static_cast<int>(mTriggers.size());
    mTriggers.push_back(Trigger{&c, std::vector<uint8_t>(mBodies.size(), 0)});
}

void PhysicsScene::RemoveTrigger(Collider& c) {
    // Keep indices stable during a pass: the record is cleared and compacted after it.
    Trigger& t = mTriggers[static_cast<size_t>(c.mSlot)];
    t.collider = nullptr;
    c.mSlot = -1;
}

void PhysicsScene::Step() {
    for (size_t s = 0; s < mBodies.size(); ++s) {
        Collider* b = mBodies[s];
        if (!b) continue;
        Vec3 p = b->GetTransform().TransformPoint(b->Center());
        mX[s] = p.x;
        mY[s] = p.y;
        mZ[s] = p.z;
        mRadius[s] = b->WorldBoundingRadius();
        mTags[s] = b->Object().TagValue();
    }
    const size_t triggerCount = mTriggers.size();  // triggers added by handlers start next pass
    for (size_t i = 0; i < triggerCount; ++i) RunTrigger(i);

    // Drop records of removed triggers.
    size_t out = 0;
    for (size_t i = 0; i < mTriggers.size(); ++i) {
        if (!mTriggers[i].collider) continue;
        if (out != i) mTriggers[out] = std::move(mTriggers[i]);
        mTriggers[out].collider->mSlot = static_cast<int>(out);
        ++out;
    }
    mTriggers.resize(out);
}

void PhysicsScene::RunTrigger(size_t index) {
    Collider* trigger = mTriggers[index].collider;
    if (!trigger) return;
    // A copy of the filter, since handlers may edit the original; a few tags at most.
    TagId filter[8];
    const size_t filterCount = std::min<size_t>(trigger->mTagFilter.size(), 8);
    std::copy_n(trigger->mTagFilter.begin(), filterCount, filter);

    // The volume in world space, computed once for the whole pass over the bodies.
    const Transform& t = trigger->GetTransform();
    const Vec3 center = t.TransformPoint(trigger->Center());
    const auto* sphere = dynamic_cast<const SphereCollider*>(trigger);
    const float sphereRadius = sphere ? sphere->WorldBoundingRadius() : 0.0f;
    const auto* box = sphere ? nullptr : dynamic_cast<const BoxCollider*>(trigger);
    const Quat inverse = t.Rotation().Inverse();
    const Vec3 half = box ? Scale(box->Size(), t.LossyScale()) * 0.5f : Vec3{};

    const size_t bodyCount = mBodies.size();
    for (size_t s = 0; s < bodyCount; ++s) {
        Collider* body = mBodies[s];
        if (!body) continue;
        if (filterCount && std::find(filter, filter + filterCount, mTags[s]) == filter + filterCount) continue;
        const float dx = mX[s] - center.x, dy = mY[s] - center.y, dz = mZ[s] - center.z;
        bool overlapping;
        if (sphere) {
            const float r = sphereRadius + mRadius[s];
            overlapping = dx * dx + dy * dy + dz * dz <= r * r;
        } else if (box) {
            Vec3 local = inverse * Vec3{dx, dy, dz};
            float ex = std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f);
            float ey = std::max(std::fabs(local.y) - std::fabs(half.y), 0.0f);
            float ez = std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f);
            overlapping = ex * ex + ey * ey + ez * ez <= mRadius[s] * mRadius[s];
        } else {
            overlapping = trigger->Overlaps({mX[s], mY[s], mZ[s]}, mRadius[s]);
        }
        uint8_t& inside = mTriggers[index].inside[s];
        if (overlapping == (inside != 0)) continue;
        inside = overlapping ? 1 : 0;
        Deliver(*trigger, *body, overlapping);
        // A handler may have switched this trigger off (or destroyed it): stop reporting.
        if (mTriggers[index].collider != trigger) return;
    }
}

void PhysicsScene::Deliver(Collider& trigger, Collider& body, bool enter) {
    // Components may be added by handlers: walk by index and re-read the size.
    auto notify = [enter](GameObject& object, Collider& other) {
        const auto& list = object.Components();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (c->mDestroyed) continue;
            if (enter) {
                c->OnTriggerEnter(other);
            } else {
                c->OnTriggerExit(other);
            }
        }
    };
    ObjectId bodyId = body.Id();
    notify(trigger.Object(), body);
    if (bodyId.IsAlive() && body.mSlot >= 0) notify(body.Object(), trigger);
}

}  // namespace pm
