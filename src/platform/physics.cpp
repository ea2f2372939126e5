/*
 * Tracks which bodies are inside which trigger volumes and calls enter and exit handlers when that
 * changes. Colliders register as a body or a trigger in OnEnable, and mSlot is their index in the
 * matching list. Step first refreshes the world position and radius of the bodies, grouped by
 * parent transform, then runs the triggers one by one and finally compacts the trigger list. A
 * trigger compares fresh overlaps with the ones it stored before, and Deliver reports the
 * differences. Handlers may add or remove colliders meanwhile, so indices stay fixed until the
 * pass ends.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/world.h"

namespace pm {

// --- Collider ---------------------------------------------------------------------------------

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == mIsTrigger) return;
    bool registered = mSlot >= 0;
    // OnDisable picks the list to leave by mIsTrigger, so it has to run before the flag changes,
    // and OnEnable after it. An unregistered collider just takes the new flag.
    if (registered) OnDisable();
    mIsTrigger = isTrigger;
    if (registered) OnEnable();
}

void Collider::SetCenter(Vec3 center) {
    mCenter = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    mRadius = radius;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Only bodies have cached data; a trigger's volume is read afresh in each RunTrigger. A
    // trigger's mSlot also indexes a different list, so using it on mStale would mark some other
    // body.
    if (mIsTrigger || mSlot < 0) return;
    GetWorld().Physics().mStale[static_cast<size_t>(mSlot)] = 1;
}

// An empty filter accepts any tag. RunTrigger rebuilds its mask from this list on each run.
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
    // Absolute values keep mirrored objects right: scale (1, -3, 2) gives 3.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float SphereCollider::WorldBoundingRadius() const { return mRadius * MaxScale(); }

bool SphereCollider::Overlaps(Vec3 point, float radius) const {
    Vec3 c = GetTransform().TransformPoint(Center());
    float r = WorldBoundingRadius() + radius;
    return (point - c).LengthSquared() <= r * r;
}

float BoxCollider::WorldBoundingRadius() const {
    // Half the diagonal of the scaled box, e.g. 1.5 for size (2, 2, 1). As a body, a box is tested
    // as this enclosing sphere.
    return Scale(mSize, GetTransform().LossyScale()).Length() * 0.5f;
}

bool BoxCollider::Overlaps(Vec3 point, float radius) const {
    // Work in the box's own frame, with the body radius measured in world units.
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 local = t.Rotation().Inverse() * (point - t.TransformPoint(Center()));
    Vec3 half = Scale(mSize, scale) * 0.5f;
    // Distance beyond the face on each axis, or 0 between the faces: half 1 and local 1.5 give
    // 0.5. Together the three give the distance to the nearest point of the box.
    float dx = std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f);
    float dy = std::max(std::fabs(local.y) - std::fabs(half.y), 0.0f);
    float dz = std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f);
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

// --- PhysicsScene -----------------------------------------------------------------------------

namespace {

// Tags as bits, so the filter test is one AND in the inner loop. Tags past 30 share the last
// bit and are checked exactly before a contact is reported.
constexpr uint32_t kSharedTagBit = 1u << 31;
// Tag 3 gets bit 3, while 31 and 40 both get bit 31.
uint32_t TagBit(TagId tag) { return tag < 31 ? (1u << tag) : kSharedTagBit; }

}  // namespace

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
        mTagBits.push_back(0);
        mCachedPose.push_back({});
        mCached.push_back(0);
        mStale.push_back(0);
        for (Trigger& t : mTriggers) t.inside.resize(mBodies.size(), 0);
    }
    auto s = static_cast<size_t>(slot);
    mBodies[s] = &c;
    // The pose is stored at once because triggers still to run in the current pass may test this
    // body before the next Step.
    Vec3 p = c.GetTransform().TransformPoint(c.Center());
    mX[s] = p.x;
    mY[s] = p.y;
    mZ[s] = p.z;
    mRadius[s] = c.WorldBoundingRadius();
    mTagBits[s] = TagBit(c.Object().TagValue());
    c.mSlot = slot;
    ++mLiveBodies;
    if (mInPass) mLateSlots.push_back(slot);
    // One watcher per transform: a second body on the same object takes the plain path.
    Transform& t = c.GetTransform();
    mCached[s] = 0;
    if (!t.IsWatched()) {
        // The watcher gets the vector and an index instead of an element's address, since mStale
        // reallocates as it grows. The set flag makes the next Step refresh the cache.
        t.WatchLocalChanges(&mStale, slot);
        mStale[s] = 1;
    }
}

void PhysicsScene::RefreshBodyCache(size_t s) {
    mStale[s] = 0;
    Collider& c = *mBodies[s];
    const Transform& t = c.GetTransform();
    mTagBits[s] = TagBit(c.Object().TagValue());
    const bool centred = c.mCenter.x == 0 && c.mCenter.y == 0 && c.mCenter.z == 0;
    // Step's shortcut transforms only the local position by the parent frame. An off-centre shape
    // would also need the object's own rotation and scale, and a box has its own radius formula.
    if (!c.mIsSphere || !centred) {
        mCached[s] = 0;
        return;
    }
    mCached[s] = 1;
    mCachedPose[s] = {t.Parent(), t.LocalPosition(), t.LocalScale(), static_cast<const SphereCollider&>(c).Radius()};
}

void PhysicsScene::RemoveBody(Collider& c) {
    auto s = static_cast<size_t>(c.mSlot);
    Transform& t = c.GetTransform();
    if (t.IsWatchedBy(&mStale, c.mSlot)) t.WatchLocalChanges(nullptr, -1);
    mCached[s] = 0;
    mStale[s] = 0;
    mCachedPose[s].parent = nullptr;
    mBodies[s] = nullptr;
    mTagBits[s] = 0;  // matches no trigger
    for (Trigger& t : mTriggers) t.inside[s] = 0;  // forgotten, no exit
    mFreeSlots.push_back(c.mSlot);
    c.mSlot = -1;
    --mLiveBodies;
}

void PhysicsScene::AddTrigger(Collider& c) {
    // Holes close and reopen their trigger every frame they fill up: the contact list of a
    // removed trigger is kept and handed to the next one, so that costs no allocation.
    std::vector<uint8_t> inside;
    if (!mSpareInside.empty()) {
        inside.swap(mSpareInside.back());
        mSpareInside.pop_back();
    }
    // assign clears what the last owner left, so a reopened trigger reports enter again for bodies
    // that are still inside.
    inside.assign(mBodies.size(), 0);
    c.mSlot = static_cast<int>(mTriggers.size());
    mTriggers.push_back(Trigger{&c, std::move(inside)});
}

void PhysicsScene::RemoveTrigger(Collider& c) {
    // Keep indices stable during a pass: the record is cleared and compacted after it.
    Trigger& t = mTriggers[static_cast<size_t>(c.mSlot)];
    // RunTrigger skips a record without a collider, so bodies still inside get no exit call. Step
    // drops the record after its pass.
    t.collider = nullptr;
    c.mSlot = -1;
}

namespace {

void SetIdentityFrame(Vec3& origin, Vec3& col0, Vec3& col1, Vec3& col2, Vec3& scale) {
    origin = Vec3::Zero();
    col0 = {1, 0, 0};
    col1 = {0, 1, 0};
    col2 = {0, 0, 1};
    scale = Vec3::One();
}

size_t HashParent(const Transform* parent, size_t mask) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(parent));
    // The lowest four address bits are dropped because aligned objects seldom differ there. The
    // mask needs a power-of-two table size, which doubling from 64 keeps.
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

constexpr float kInfinity = 3.4e38f;

}  // namespace

// Finds or creates the group for a parent by linear probing; an entry of -1 ends the search. It
// returns an index, since adding a group can reallocate mGroups and invalidate references.
int PhysicsScene::GroupOfParent(const Transform* parent) {
    size_t mask = mGroupTable.size() - 1;
    for (size_t h = HashParent(parent, mask);; h = (h + 1) & mask) {
        const int g = mGroupTable[h];
        if (g < 0) break;
        if (g != mLooseGroup && mGroups[static_cast<size_t>(g)].parent == parent) return g;
    }
    // New frame: read the parent's world pose once for all its bodies.
    Group group{};
    group.parent = parent;
    if (parent) {
        Quat rotation;
        parent->GetWorldPose(group.origin, rotation, group.frameScale);
        // The columns carry the scale, so a local point needs three multiply-adds per axis: origin
        // x 10, scale 3 and no rotation put local x 2 at 16.
        group.col0 = rotation * Vec3{group.frameScale.x, 0, 0};
        group.col1 = rotation * Vec3{0, group.frameScale.y, 0};
        group.col2 = rotation * Vec3{0, 0, group.frameScale.z};
    } else {
        SetIdentityFrame(group.origin, group.col0, group.col1, group.col2, group.frameScale);
    }
    // Bounds start inverted so that the first body sets both ends.
    group.lo = {kInfinity, kInfinity, kInfinity};
    group.hi = {-kInfinity, -kInfinity, -kInfinity};
    const int index = static_cast<int>(mGroups.size());
    mGroups.push_back(group);
    // Keep the table at most half full.
    if (mGroups.size() * 2 > mGroupTable.size()) {
        // With 64 entries the 33rd group doubles the table to 128. The new group is already in
        // mGroups, so this rebuild inserts it too.
        mGroupTable.assign(mGroupTable.size() * 2, -1);
        mask = mGroupTable.size() - 1;
        for (size_t g = 0; g < mGroups.size(); ++g) {
            if (static_cast<int>(g) == mLooseGroup) continue;
            size_t h = HashParent(mGroups[g].parent, mask);
            while (mGroupTable[h] >= 0) h = (h + 1) & mask;
            mGroupTable[h] = static_cast<int>(g);
        }
    } else {
        size_t h = HashParent(parent, mask);
        while (mGroupTable[h] >= 0) h = (h + 1) & mask;
        mGroupTable[h] = index;
    }
    return index;
}

// Bodies without a cached pose share this group. Their positions are already in world space, hence
// the identity frame. It belongs to no parent, so it is found through mLooseGroup and stays out of
// the hash table.
int PhysicsScene::LooseGroup() {
    if (mLooseGroup < 0) {
        Group group{};
        SetIdentityFrame(group.origin, group.col0, group.col1, group.col2, group.frameScale);
        group.lo = {kInfinity, kInfinity, kInfinity};
        group.hi = {-kInfinity, -kInfinity, -kInfinity};
        mLooseGroup = static_cast<int>(mGroups.size());
        mGroups.push_back(group);
    }
    return mLooseGroup;
}

// Lays out the members of the groups in one array, as a counting sort does. Counts 2 and 3 give
// first = 0 and 2 and five entries; count then restarts as the write cursor and ends at its old
// value.
void PhysicsScene::IndexGroupMembers() {
    int first = 0;
    for (Group& g : mGroups) {
        g.first = first;
        first += g.count;
        g.count = 0;
    }
    mGroupSlots.resize(static_cast<size_t>(first));
    for (size_t s = 0; s < mSlotGroup.size(); ++s) {
        const int g = mSlotGroup[s];
        if (g < 0) continue;
        Group& group = mGroups[static_cast<size_t>(g)];
        mGroupSlots[static_cast<size_t>(group.first + group.count++)] = static_cast<int>(s);
    }
}

void PhysicsScene::Step() {
    mGroups.clear();
    mLooseGroup = -1;
    if (mGroupTable.empty()) mGroupTable.assign(64, -1);
    std::fill(mGroupTable.begin(), mGroupTable.end(), -1);
    mSlotGroup.assign(mBodies.size(), -1);
    mLateSlots.clear();

    for (size_t s = 0; s < mBodies.size(); ++s) {
        Collider* b = mBodies[s];
        if (!b) continue;
        if (mStale[s]) RefreshBodyCache(s);
        int g;
        if (mCached[s]) {
            const CachedPose& c = mCachedPose[s];
            g = GroupOfParent(c.parent);
            const Group& f = mGroups[static_cast<size_t>(g)];
            const Vec3 l = c.local;
            mX[s] = f.origin.x + f.col0.x * l.x + f.col1.x * l.y + f.col2.x * l.z;
            mY[s] = f.origin.y + f.col0.y * l.x + f.col1.y * l.y + f.col2.y * l.z;
            mZ[s] = f.origin.z + f.col0.z * l.x + f.col1.z * l.y + f.col2.z * l.z;
            // Parent and local scale multiply per axis before the largest is taken: (2, 1, 1) and
            // (1, 3, 1) give 3, so radius 0.5 becomes 1.5.
            mRadius[s] = c.radius * std::max({std::fabs(f.frameScale.x * c.localScale.x),
                                              std::fabs(f.frameScale.y * c.localScale.y),
                                              std::fabs(f.frameScale.z * c.localScale.z)});
        } else {
            Vec3 p = b->GetTransform().TransformPoint(b->Center());
            mX[s] = p.x;
            mY[s] = p.y;
            mZ[s] = p.z;
            mRadius[s] = b->WorldBoundingRadius();
            mTagBits[s] = TagBit(b->Object().TagValue());
            g = LooseGroup();
        }
        mSlotGroup[s] = g;
        Group& group = mGroups[static_cast<size_t>(g)];
        group.lo = {std::min(group.lo.x, mX[s]), std::min(group.lo.y, mY[s]), std::min(group.lo.z, mZ[s])};
        group.hi = {std::max(group.hi.x, mX[s]), std::max(group.hi.y, mY[s]), std::max(group.hi.z, mZ[s])};
        group.maxRadius = std::max(group.maxRadius, mRadius[s]);
        ++group.count;
    }
    IndexGroupMembers();

    mInPass = true;
    const size_t triggerCount = mTriggers.size();  // triggers added by handlers start next pass
    for (size_t i = 0; i < triggerCount; ++i) RunTrigger(i);
    mInPass = false;

    // Drop records of removed triggers; their contact lists are kept for the next AddTrigger.
    size_t out = 0;
    for (size_t i = 0; i < mTriggers.size(); ++i) {
        if (!mTriggers[i].collider) continue;
        // Swapping, not overwriting, gathers removed records at the end with their lists intact.
        // For A, removed, C the result is A, C, removed, and C's slot becomes 1.
        if (out != i) std::swap(mTriggers[out], mTriggers[i]);
        mTriggers[out].collider->mSlot = static_cast<int>(out);
        ++out;
    }
    while (mTriggers.size() > out) {
        mSpareInside.push_back(std::move(mTriggers.back().inside));
        mTriggers.pop_back();
    }
}

void PhysicsScene::RunTrigger(size_t index) {
    Collider* trigger = mTriggers[index].collider;
    if (!trigger) return;

    // No filter sets every bit. An empty slot has tag bits 0 and so fails even this mask.
    uint32_t mask = trigger->mTagFilter.empty() ? ~0u : 0;
    for (TagId tag : trigger->mTagFilter) mask |= TagBit(tag);

    // The volume in world space, computed once for the whole pass over the bodies.
    const Transform& t = trigger->GetTransform();
    const Vec3 center = t.TransformPoint(trigger->Center());
    const auto* sphere = dynamic_cast<const SphereCollider*>(trigger);
    const auto* box = sphere ? nullptr : dynamic_cast<const BoxCollider*>(trigger);
    const size_t n = mBodies.size();
    mOverlap.resize(n);

    // 1. Who is inside now, from the contiguous arrays.
    const float* __restrict xs = mX.data();
    const float* __restrict ys = mY.data();
    const float* __restrict zs = mZ.data();
    const float* __restrict radii = mRadius.data();
    const uint32_t* __restrict bits = mTagBits.data();
    uint8_t* __restrict overlap = mOverlap.data();
    if (sphere) {
        const float sr = sphere->WorldBoundingRadius();
        // Bodies of groups skipped below stay at 0, which counts as outside and leads to an exit
        // if they were inside before.
        std::memset(overlap, 0, n);
        auto test = [&](size_t s) {
            const float dx = xs[s] - center.x, dy = ys[s] - center.y, dz = zs[s] - center.z;
            const float r = sr + radii[s];
            overlap[s] = static_cast<uint8_t>((dx * dx + dy * dy + dz * dz <= r * r) & ((bits[s] & mask) != 0));
        };
        for (const Group& g : mGroups) {
            // The nearest point of the group's bounds, with its largest body: a body the test
            // below would take is never nearer than that (the slack covers rounding).
            const float gx = std::max({g.lo.x - center.x, center.x - g.hi.x, 0.0f});
            const float gy = std::max({g.lo.y - center.y, center.y - g.hi.y, 0.0f});
            const float gz = std::max({g.lo.z - center.z, center.z - g.hi.z, 0.0f});
            const float reach = (sr + g.maxRadius) * 1.001f + 1e-3f;
            // Group x from 10 to 14 and centre 4 give gx = 6; with sr 2 and maxRadius 1, reach is
            // about 3.004, so its bodies are skipped.
            if (gx * gx + gy * gy + gz * gz > reach * reach) continue;
            const int* members = mGroupSlots.data() + g.first;
            for (int k = 0; k < g.count; ++k) test(static_cast<size_t>(members[k]));
        }
        // Bodies added by handlers earlier in this pass have no group yet, and a reused slot may
        // lie outside its old group's bounds, so they are tested one by one.
        for (int slot : mLateSlots) {
            if (static_cast<size_t>(slot) < n) test(static_cast<size_t>(slot));
        }
    } else {
        const Quat inverse = t.Rotation().Inverse();
        const Vec3 half = box ? Scale(box->Size(), t.LossyScale()) * 0.5f : Vec3{};
        for (size_t s = 0; s < n; ++s) {
            bool inside = false;
            if ((bits[s] & mask) != 0) {
                if (box) {
                    Vec3 local = inverse * Vec3{xs[s] - center.x, ys[s] - center.y, zs[s] - center.z};
                    float ex = std::max(std::fabs(local.x) - std::fabs(half.x), 0.0f);
                    float ey = std::max(std::fabs(local.y) - std::fabs(half.y), 0.0f);
                    float ez = std::max(std::fabs(local.z) - std::fabs(half.z), 0.0f);
                    inside = ex * ex + ey * ey + ez * ez <= radii[s] * radii[s];
                } else {
                    inside = trigger->Overlaps({xs[s], ys[s], zs[s]}, radii[s]);
                }
            }
            overlap[s] = inside ? 1 : 0;
        }
    }

    // 2. Report the changes. Most frames almost nothing changes, so compare 8 bodies at a time.
    const bool sharedBit = (mask & kSharedTagBit) != 0 && !trigger->mTagFilter.empty();
    for (size_t base = 0; base < n; base += 8) {
        const size_t count = std::min<size_t>(8, n - base);
        if (count == 8) {
            // With n = 20, bases 0 and 8 are compared as whole words and the last 4 bodies singly.
            uint64_t now, before;
            std::memcpy(&now, mOverlap.data() + base, 8);
            std::memcpy(&before, mTriggers[index].inside.data() + base, 8);
            if (now == before) continue;
        }
        for (size_t s = base; s < base + count; ++s) {
            uint8_t& inside = mTriggers[index].inside[s];
            const uint8_t now = mOverlap[s];
            if (now == inside) continue;
            Collider* body = mBodies[s];
            // A handler removed this body after the overlaps were computed, so the old result must
            // not cause an enter call.
            if (!body) {
                inside = 0;
                continue;
            }
            // Another tag may share the bit. Skipping leaves inside at 0, so such a body gets
            // neither enter nor a later exit.
            if (now && sharedBit) {
                const auto& filter = trigger->mTagFilter;
                if (std::find(filter.begin(), filter.end(), body->Object().TagValue()) == filter.end()) continue;
            }
            // Stored before Deliver, because a handler that adds a trigger or body can reallocate
            // these lists and leave the reference dangling.
            inside = now;
            Deliver(*trigger, *body, now != 0);
            // A handler may have switched this trigger off (or destroyed it): stop reporting.
            if (mTriggers[index].collider != trigger) return;
        }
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
    // Copied first because the trigger's handlers may destroy the body. The id is checked before
    // mSlot is read; a body that was merely disabled has mSlot -1 and is not notified either.
    ObjectId bodyId = body.Id();
    notify(trigger.Object(), body);
    if (bodyId.IsAlive() && body.mSlot >= 0) notify(body.Object(), trigger);
}

}  // namespace pm
