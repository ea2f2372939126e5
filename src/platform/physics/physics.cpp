#include "platform/physics/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/base/assert.h"
#include "platform/world/world.h"

namespace pm {

// --- Collider ---------------------------------------------------------------------------------

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == mIsTrigger) return;
    bool registered = mSlot >= 0;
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
    if (mIsTrigger || mSlot < 0) return;
    GetWorld().Physics().mStale[static_cast<size_t>(mSlot)] = 1;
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

float BoxCollider::WorldBoundingRadius() const { return Scale(mSize, GetTransform().LossyScale()).Length() * 0.5f; }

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

namespace {

// Tags as bits, so the filter test is one AND in the inner loop. Tags past 30 share the last
// bit and are checked exactly before a contact is reported.
constexpr uint32_t kSharedTagBit = 1u << 31;
uint32_t TagBit(TagId tag) { return tag < 31 ? (1u << tag) : kSharedTagBit; }

// For a run of 16 members' local positions (by axis): 1 where the centre through the frame
// (origin + col0 x + col1 y + col2 z) is within sqrt(`reach2`) of `center`, else 0. The same
// operations in the same order as a member tested alone, so the same bits; written as a plain
// loop of fixed length so the compiler does it several members at a time.
void TouchRun(const float* __restrict x, const float* __restrict y, const float* __restrict z, Vec3 origin, Vec3 col0,
              Vec3 col1, Vec3 col2, Vec3 center, float reach2, uint8_t* __restrict touching) {
    for (size_t i = 0; i < 16; ++i) {
        const float px = origin.x + col0.x * x[i] + col1.x * y[i] + col2.x * z[i];
        const float py = origin.y + col0.y * x[i] + col1.y * y[i] + col2.y * z[i];
        const float pz = origin.z + col0.z * x[i] + col1.z * y[i] + col2.z * z[i];
        const float dx = px - center.x, dy = py - center.y, dz = pz - center.z;
        touching[i] = dx * dx + dy * dy + dz * dz <= reach2;
    }
}

}  // namespace

void PhysicsScene::AddBody(Collider& c) {
    PM_ASSERT(c.mSlot < 0);  // in the scene once
    int slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
        PM_ASSERT(mBodies[static_cast<size_t>(slot)] == nullptr);
    } else {
        slot = NewSlot();
    }
    auto s = static_cast<size_t>(slot);
    mBodies[s] = &c;
    // Only a pass under way reads the position now (the late slots): a step recomputes every
    // body it tests before it tests it, so a body added between steps (a cube taken from its
    // pool) need not walk its transform chain here.
    if (mInPass) {
        Vec3 p = c.GetTransform().TransformPoint(c.Center());
        mX[s] = p.x;
        mY[s] = p.y;
        mZ[s] = p.z;
        mRadius[s] = c.WorldBoundingRadius();
        mLateSlots.push_back(slot);
    } else {
        mX[s] = mY[s] = mZ[s] = mRadius[s] = 0;
    }
    mTagBits[s] = TagBit(c.Object().TagValue());
    c.mSlot = slot;
    ++mLiveBodies;
    // One watcher per transform: a second body on the same object takes the plain path.
    Transform& t = c.GetTransform();
    JoinGroup(s, LooseGroup());  // until its first refresh says otherwise
    if (!t.IsWatched()) {
        t.WatchLocalChanges(&mStale, slot);
        mStale[s] = 1;
    }
}

int PhysicsScene::NewSlot() {
    const int slot = static_cast<int>(mBodies.size());
    mBodies.push_back(nullptr);
    mX.push_back(0);
    mY.push_back(0);
    mZ.push_back(0);
    mRadius.push_back(0);
    mTagBits.push_back(0);
    mStale.push_back(0);
    mSlotGroup.push_back(-1);
    mSlotMember.push_back(-1);
    const size_t words = ContactWords(mBodies.size());
    for (Trigger& t : mTriggers) {
        t.inside.resize(words, 0);
        t.insideWords.resize(SummaryWords(words), 0);
    }
    return slot;
}

void PhysicsScene::CycleSlots(int bodies) {
    PM_ASSERT(!mInPass);
    if (bodies <= 0) return;
    // Switched on, the bodies would take the top free slots (the last freed first), then new
    // ones; switched off in the same order, they would free them again: the top of the free
    // list comes back reversed, with the new slots on it in ascending order.
    const size_t count = static_cast<size_t>(bodies);
    const size_t reused = std::min(count, mFreeSlots.size());
    std::reverse(mFreeSlots.end() - static_cast<std::ptrdiff_t>(reused), mFreeSlots.end());
    for (size_t i = reused; i < count; ++i) mFreeSlots.push_back(NewSlot());
    // They would have joined the loose group (opening it if need be) and left it again.
    const int loose = LooseGroup();
    Group& group = mGroups[static_cast<size_t>(loose)];
    group.localBoundsStale = true;
    if (group.members.empty()) CloseGroup(loose);
}

void PhysicsScene::RefreshBodyCache(size_t s) {
    mStale[s] = 0;
    Collider& c = *mBodies[s];
    const Transform& t = c.GetTransform();
    mTagBits[s] = TagBit(c.Object().TagValue());
    const bool centred = c.mCenter.x == 0 && c.mCenter.y == 0 && c.mCenter.z == 0;
    if (!c.mIsSphere || !centred) {
        JoinGroup(s, LooseGroup());
        return;
    }
    JoinGroup(s, GroupOfParent(t.Parent()));
    Group& group = mGroups[static_cast<size_t>(mSlotGroup[s])];
    Member& member = group.members[static_cast<size_t>(mSlotMember[s])];
    member.local = t.LocalPosition();
    member.localScale = t.LocalScale();
    member.radius = static_cast<const SphereCollider&>(c).Radius();
    member.tagBits = mTagBits[s];
    group.localBoundsStale = true;  // its pose changed
}

void PhysicsScene::RemoveBody(Collider& c) {
    auto s = static_cast<size_t>(c.mSlot);
    PM_ASSERT(s < mBodies.size() && mBodies[s] == &c);
    Transform& body = c.GetTransform();
    if (body.IsWatchedBy(&mStale, c.mSlot)) body.WatchLocalChanges(nullptr, -1);
    LeaveGroup(s);
    mStale[s] = 0;
    mBodies[s] = nullptr;
    mTagBits[s] = 0;  // matches no trigger
    const size_t word = s / 64;
    const uint64_t bit = uint64_t{1} << (s % 64);
    for (Trigger& t : mTriggers) {  // forgotten, no exit
        if ((t.inside[word] & bit) == 0) continue;
        t.inside[word] &= ~bit;
        --t.insideCount;
        PM_ASSERT(t.insideCount >= 0);
    }
    mFreeSlots.push_back(c.mSlot);
    c.mSlot = -1;
    --mLiveBodies;
    PM_ASSERT(mLiveBodies >= 0);
}

void PhysicsScene::AddTrigger(Collider& c) {
    // Holes close and reopen their trigger every frame they fill up: the contact list of a
    // removed trigger is kept and handed to the next one, so that costs no allocation.
    std::vector<uint64_t> inside;
    if (!mSpareInside.empty()) {
        inside.swap(mSpareInside.back());
        mSpareInside.pop_back();
    }
    std::vector<uint64_t> insideWords;
    if (!mSpareInsideWords.empty()) {
        insideWords.swap(mSpareInsideWords.back());
        mSpareInsideWords.pop_back();
    }
    inside.assign(ContactWords(mBodies.size()), 0);
    insideWords.assign(SummaryWords(inside.size()), 0);
    c.mSlot = static_cast<int>(mTriggers.size());
    mTriggers.push_back(Trigger{&c, std::move(inside), 0, std::move(insideWords)});
}

void PhysicsScene::RemoveTrigger(Collider& c) {
    // Keep indices stable during a pass: the record is cleared and compacted after it.
    PM_ASSERT(static_cast<size_t>(c.mSlot) < mTriggers.size());
    Trigger& t = mTriggers[static_cast<size_t>(c.mSlot)];
    PM_ASSERT(t.collider == &c);
    t.collider = nullptr;
    c.mSlot = -1;
}

// --- Body groups ------------------------------------------------------------------------------

namespace {

size_t HashParent(const Transform* parent, size_t mask) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(parent));
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

// An empty box: the first point grown into it becomes the box.
constexpr float kInfinity = 3.4e38f;
constexpr Vec3 kEmptyLo{kInfinity, kInfinity, kInfinity}, kEmptyHi{-kInfinity, -kInfinity, -kInfinity};

void GrowBox(Vec3& lo, Vec3& hi, Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

constexpr size_t kGroupMembersReserved = 128;

// Rounding never moves a computed position by more than this (relative to the magnitudes
// involved) outside the bounds worked out for it; bounds are widened by it to stay safe.
constexpr float kBoundsSlack = 1e-3f;

}  // namespace

// A cached member's world centre and radius through its group's frame. Every reader goes through
// these two, so a position worked out in a test rounds exactly like one stored for later.
Vec3 PhysicsScene::MemberPosition(const Group& g, const Member& c) {
    const Vec3 l = c.local;
    return {g.origin.x + g.col0.x * l.x + g.col1.x * l.y + g.col2.x * l.z,
            g.origin.y + g.col0.y * l.x + g.col1.y * l.y + g.col2.y * l.z,
            g.origin.z + g.col0.z * l.x + g.col1.z * l.y + g.col2.z * l.z};
}

float PhysicsScene::MemberRadius(const Group& g, const Member& c) {
    return c.radius * std::max({std::fabs(g.frameScale.x * c.localScale.x), std::fabs(g.frameScale.y * c.localScale.y),
                                std::fabs(g.frameScale.z * c.localScale.z)});
}

int PhysicsScene::GroupOfParent(const Transform* parent) {
    if (mGroupTable.empty()) mGroupTable.assign(64, -1);
    const size_t mask = mGroupTable.size() - 1;
    for (size_t h = HashParent(parent, mask);; h = (h + 1) & mask) {
        const int g = mGroupTable[h];
        if (g < 0) break;
        if (mGroups[static_cast<size_t>(g)].parent == parent) return g;
    }
    const int index = OpenGroup(parent, /*loose=*/false);
    RebuildGroupTable();
    return index;
}

int PhysicsScene::OpenGroup(const Transform* parent, bool loose) {
    int index;
    if (!mFreeGroups.empty()) {
        index = mFreeGroups.back();
        mFreeGroups.pop_back();
    } else {
        index = static_cast<int>(mGroups.size());
        mGroups.emplace_back();
        // Room for a whole picture's cubes, so filling a new group rarely grows it; a group's
        // storage outlives it and serves the next group to take its index.
        mGroups.back().members.reserve(kGroupMembersReserved);
        mGroups.back().chunks.reserve(kGroupMembersReserved / kChunkMembers);
        for (std::vector<float>* axis : {&mGroups.back().localX, &mGroups.back().localY, &mGroups.back().localZ})
            axis->reserve(kGroupMembersReserved);
    }
    Group& group = mGroups[static_cast<size_t>(index)];
    group.parent = parent;
    group.live = true;
    group.loose = loose;
    group.localBoundsStale = true;
    return index;
}

int PhysicsScene::LooseGroup() {
    if (mLooseGroup < 0) {
        const int index = OpenGroup(nullptr, /*loose=*/true);
        Group& group = mGroups[static_cast<size_t>(index)];
        // Bodies added during a pass are tested one by one (mLateSlots); the step after
        // works the group out properly.
        group.positionsDone = true;
        group.lo = kEmptyLo;
        group.hi = kEmptyHi;
        // A new picture's cubes all pass through the loose group before their first refresh:
        // its storage stays with the role, whichever index the group takes.
        group.members.swap(mLooseMembers);
        mLooseGroup = index;
    }
    return mLooseGroup;
}

void PhysicsScene::RebuildGroupTable() {
    // Parents come and go with pictures, a few times a second at most: rebuilding the small
    // table is simpler than deleting from it. It stays at most a quarter full.
    size_t live = 0;
    for (const Group& g : mGroups) live += g.live && !g.loose;
    size_t size = std::max<size_t>(mGroupTable.size(), 64);
    while (size < live * 4) size *= 2;
    mGroupTable.assign(size, -1);
    const size_t mask = size - 1;
    for (size_t g = 0; g < mGroups.size(); ++g) {
        if (!mGroups[g].live || mGroups[g].loose) continue;
        size_t h = HashParent(mGroups[g].parent, mask);
        while (mGroupTable[h] >= 0) h = (h + 1) & mask;
        mGroupTable[h] = static_cast<int>(g);
    }
}

void PhysicsScene::JoinGroup(size_t slot, int group) {
    if (mSlotGroup[slot] == group) return;
    LeaveGroup(slot);
    Group& g = mGroups[static_cast<size_t>(group)];
    PM_ASSERT(g.live);
    PM_ASSERT(mBodies[slot] != nullptr);
    mSlotGroup[slot] = group;
    mSlotMember[slot] = static_cast<int>(g.members.size());
    g.members.push_back({Vec3::Zero(), 0.0f, Vec3::One(), static_cast<int>(slot), mTagBits[slot]});
    g.localBoundsStale = true;
}

void PhysicsScene::LeaveGroup(size_t slot) {
    const int index = mSlotGroup[slot];
    if (index < 0) return;
    Group& g = mGroups[static_cast<size_t>(index)];
    const auto at = static_cast<size_t>(mSlotMember[slot]);
    PM_ASSERT(g.live && at < g.members.size() && g.members[at].slot == static_cast<int>(slot));
    if (g.loose) {
        if (at + 1 != g.members.size()) {
            g.members[at] = g.members.back();
            mSlotMember[static_cast<size_t>(g.members[at].slot)] = static_cast<int>(at);
        }
        g.members.pop_back();
    } else {
        // A gap: the runs a pass tests keep their members where they are.
        g.members[at].slot = -1;
        g.members[at].tagBits = 0;
        ++g.gaps;
        if (static_cast<size_t>(g.gaps) == g.members.size()) {
            g.members.clear();
            g.gaps = 0;
            g.sorted = 0;
            g.chunks.clear();
            g.chunkBoundsStale = false;
        }
    }
    if (g.chunks.empty()) {
        g.localBoundsStale = true;
    } else {
        // Only this run's bounds can shrink: the next refresh works out just that run.
        g.chunks[at / kChunkMembers].stale = true;
        g.chunkBoundsStale = true;
    }
    mSlotGroup[slot] = -1;
    mSlotMember[slot] = -1;
    if (g.members.empty()) CloseGroup(index);
}

void PhysicsScene::CloseGaps(Group& g) {
    if (g.gaps == 0) return;
    size_t out = 0, sorted = 0;
    for (size_t i = 0; i < g.members.size(); ++i) {
        const Member& m = g.members[i];
        if (m.slot < 0) continue;
        sorted += i < g.sorted;
        mSlotMember[static_cast<size_t>(m.slot)] = static_cast<int>(out);
        g.members[out++] = m;
    }
    g.members.resize(out);
    g.sorted = sorted;
    g.gaps = 0;
}

namespace {

// The low 10 bits of `v` spread to every third bit.
uint32_t SpreadBits3(uint32_t v) {
    v &= 0x3ff;
    v = (v | (v << 16)) & 0x030000ff;
    v = (v | (v << 8)) & 0x0300f00f;
    v = (v | (v << 4)) & 0x030c30c3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

// 0..1023 across [lo, hi]; 0 for a flat axis.
uint32_t Quantize(float v, float lo, float hi) {
    if (!(hi > lo)) return 0;
    const float t = (v - lo) / (hi - lo) * 1023.0f;
    return t <= 0 ? 0u : t >= 1023.0f ? 1023u : static_cast<uint32_t>(t);
}

}  // namespace

void PhysicsScene::SortByPlace(Group& g) {
    CloseGaps(g);
    Vec3 lo = kEmptyLo, hi = kEmptyHi;
    for (const Member& m : g.members) GrowBox(lo, hi, m.local);
    // Along a Z-order curve through the local box: members next to each other in the array are
    // near each other in the picture, so a run's bounds stay small.
    mSortScratch.clear();
    for (size_t i = 0; i < g.members.size(); ++i) {
        const Vec3 p = g.members[i].local;
        const uint32_t key = SpreadBits3(Quantize(p.x, lo.x, hi.x)) | SpreadBits3(Quantize(p.y, lo.y, hi.y)) << 1 |
                             SpreadBits3(Quantize(p.z, lo.z, hi.z)) << 2;
        mSortScratch.emplace_back(key, static_cast<int>(i));
    }
    std::sort(mSortScratch.begin(), mSortScratch.end());
    mMemberScratch.assign(g.members.begin(), g.members.end());
    for (size_t i = 0; i < g.members.size(); ++i) {
        g.members[i] = mMemberScratch[static_cast<size_t>(mSortScratch[i].second)];
        mSlotMember[static_cast<size_t>(g.members[i].slot)] = static_cast<int>(i);
    }
    g.sorted = g.members.size();
}

void PhysicsScene::CloseGroup(int index) {
    Group& g = mGroups[static_cast<size_t>(index)];
    PM_ASSERT(g.live && g.members.empty());
    g.live = false;
    if (g.loose) {
        mLooseGroup = -1;
        g.loose = false;
        g.members.swap(mLooseMembers);
    } else {
        RebuildGroupTable();
    }
    g.parent = nullptr;
    mFreeGroups.push_back(index);
}

void PhysicsScene::RefreshGroupFrame(Group& g) {
    g.positionsDone = false;
    if (g.loose) {
        // No shared frame: positions come from each body's transform, bounds from those.
        ComputeGroupPositions(g);
        return;
    }
    if (g.parent) {
        Quat rotation;
        g.parent->GetWorldPose(g.origin, rotation, g.frameScale);
        g.col0 = rotation * Vec3{g.frameScale.x, 0, 0};
        g.col1 = rotation * Vec3{0, g.frameScale.y, 0};
        g.col2 = rotation * Vec3{0, 0, g.frameScale.z};
    } else {
        g.origin = Vec3::Zero();
        g.col0 = {1, 0, 0};
        g.col1 = {0, 1, 0};
        g.col2 = {0, 0, 1};
        g.frameScale = Vec3::One();
    }
    if (g.chunkBoundsStale && !g.localBoundsStale) {
        if (static_cast<size_t>(g.gaps) * 2 > g.members.size()) {
            g.localBoundsStale = true;  // closing the gaps moves members between runs
        } else {
            RefreshStaleChunks(g);
        }
    }
    if (g.localBoundsStale) {
        g.localBoundsStale = false;
        // Newcomers sorted in once enough have come that their runs would be wide; gaps closed
        // once they are most of the array. Either way the runs are worked out again below.
        const size_t newcomers = g.members.size() - std::min(g.sorted, g.members.size());
        if (g.members.size() >= 2 * kChunkMembers && (newcomers >= kChunkMembers || newcomers * 8 > g.members.size())) {
            SortByPlace(g);
        } else if (static_cast<size_t>(g.gaps) * 2 > g.members.size()) {
            CloseGaps(g);
        }
        RefreshLocalBounds(g);
    }
    g.chunksDone = false;
    WorldBox(g, g.localLo, g.localHi, g.lo, g.hi);
    g.maxRadius = g.localReach *
                  std::max({std::fabs(g.frameScale.x), std::fabs(g.frameScale.y), std::fabs(g.frameScale.z)}) *
                  (1 + kBoundsSlack);
}

void PhysicsScene::RefreshStaleChunks(Group& g) {
    g.chunkBoundsStale = false;
    Vec3 lo = kEmptyLo, hi = kEmptyHi;
    for (size_t k = 0; k < g.chunks.size(); ++k) {
        Chunk& chunk = g.chunks[k];
        if (chunk.stale) {
            chunk.stale = false;
            chunk.localLo = kEmptyLo;
            chunk.localHi = kEmptyHi;
            const size_t first = k * kChunkMembers, end = std::min(first + kChunkMembers, g.members.size());
            for (size_t i = first; i < end; ++i) {
                if (g.members[i].slot >= 0) GrowBox(chunk.localLo, chunk.localHi, g.members[i].local);
            }
        }
        // The same min and max as over the members themselves.
        if (chunk.localLo.x <= chunk.localHi.x) {
            GrowBox(lo, hi, chunk.localLo);
            GrowBox(lo, hi, chunk.localHi);
        }
    }
    g.localLo = lo;
    g.localHi = hi;
}

void PhysicsScene::RefreshLocalBounds(Group& g) {
    // Small groups are tested whole: runs would not pay for their own tests.
    const bool chunked = g.members.size() >= 2 * kChunkMembers;
    g.chunkBoundsStale = false;
    g.chunks.clear();
    if (chunked)
        g.chunks.resize((g.members.size() + kChunkMembers - 1) / kChunkMembers,
                        Chunk{kEmptyLo, kEmptyHi, {}, {}, false});
    const size_t padded = (g.members.size() + kChunkMembers - 1) / kChunkMembers * kChunkMembers;
    g.localX.assign(padded, 0.0f);
    g.localY.assign(padded, 0.0f);
    g.localZ.assign(padded, 0.0f);
    Vec3 lo = kEmptyLo, hi = kEmptyHi;
    float reach = 0;
    g.sameShape = !g.loose;
    bool first = true;
    for (size_t i = 0; i < g.members.size(); ++i) {
        const Member& c = g.members[i];
        g.localX[i] = c.local.x;
        g.localY[i] = c.local.y;
        g.localZ[i] = c.local.z;
        if (c.slot < 0) continue;
        if (first) {
            g.shape = c;
            first = false;
        }
        // Equal values give equal world radii (a zero's sign is lost in the absolute value).
        g.sameShape = g.sameShape && c.radius == g.shape.radius && c.localScale.x == g.shape.localScale.x &&
                      c.localScale.y == g.shape.localScale.y && c.localScale.z == g.shape.localScale.z;
        GrowBox(lo, hi, c.local);
        if (chunked) {
            Chunk& chunk = g.chunks[i / kChunkMembers];
            GrowBox(chunk.localLo, chunk.localHi, c.local);
        }
        reach = std::max(reach, std::fabs(c.radius) * std::max({std::fabs(c.localScale.x), std::fabs(c.localScale.y),
                                                                std::fabs(c.localScale.z)}));
    }
    g.localLo = lo;
    g.localHi = hi;
    g.localReach = reach;
}

void PhysicsScene::WorldBox(const Group& g, Vec3 localLo, Vec3 localHi, Vec3& lo, Vec3& hi) {
    // The local box through the frame: centre mapped, half extents through the absolute axes.
    const Vec3 c = (localLo + localHi) * 0.5f;
    const Vec3 h = (localHi - localLo) * 0.5f;
    const Vec3 centre = g.origin + g.col0 * c.x + g.col1 * c.y + g.col2 * c.z;
    const Vec3 extent{std::fabs(g.col0.x) * h.x + std::fabs(g.col1.x) * h.y + std::fabs(g.col2.x) * h.z,
                      std::fabs(g.col0.y) * h.x + std::fabs(g.col1.y) * h.y + std::fabs(g.col2.y) * h.z,
                      std::fabs(g.col0.z) * h.x + std::fabs(g.col1.z) * h.y + std::fabs(g.col2.z) * h.z};
    const float size = std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z) + extent.x + extent.y + extent.z;
    const float slack = kBoundsSlack * (1 + size);
    lo = {centre.x - extent.x - slack, centre.y - extent.y - slack, centre.z - extent.z - slack};
    hi = {centre.x + extent.x + slack, centre.y + extent.y + slack, centre.z + extent.z + slack};
}

void PhysicsScene::ComputeChunkBounds(Group& g) {
    // Once per step, by the first trigger that reaches the group: the frame and the runs are
    // fixed for the pass (members only leave, as gaps), so this is what the refresh would give.
    g.chunksDone = true;
    // A run's box is small beside the frame's offset, so its rounding margin also counts the
    // origin: every member position is summed from it.
    const float far = std::fabs(g.origin.x) + std::fabs(g.origin.y) + std::fabs(g.origin.z);
    for (Chunk& chunk : g.chunks) {
        if (chunk.localLo.x > chunk.localHi.x) {  // only gaps: matches nothing
            chunk.lo = kEmptyLo;
            chunk.hi = kEmptyHi;
            continue;
        }
        WorldBox(g, chunk.localLo, chunk.localHi, chunk.lo, chunk.hi);
        const float more = kBoundsSlack * far;
        chunk.lo = {chunk.lo.x - more, chunk.lo.y - more, chunk.lo.z - more};
        chunk.hi = {chunk.hi.x + more, chunk.hi.y + more, chunk.hi.z + more};
    }
}

void PhysicsScene::ComputeGroupPositions(Group& g) {
    if (g.positionsDone) return;
    g.positionsDone = true;
    if (g.loose) {
        Vec3 lo = kEmptyLo, hi = kEmptyHi;
        float maxRadius = 0;
        for (const Member& member : g.members) {
            const auto s = static_cast<size_t>(member.slot);
            Collider* b = mBodies[s];
            Vec3 p = b->GetTransform().TransformPoint(b->Center());
            mX[s] = p.x;
            mY[s] = p.y;
            mZ[s] = p.z;
            mRadius[s] = b->WorldBoundingRadius();
            mTagBits[s] = TagBit(b->Object().TagValue());
            GrowBox(lo, hi, p);
            maxRadius = std::max(maxRadius, mRadius[s]);
        }
        g.lo = lo;
        g.hi = hi;
        g.maxRadius = maxRadius;
        return;
    }
    for (const Member& c : g.members) {
        if (c.slot < 0) continue;
        const auto s = static_cast<size_t>(c.slot);
        const Vec3 p = MemberPosition(g, c);
        mX[s] = p.x;
        mY[s] = p.y;
        mZ[s] = p.z;
        mRadius[s] = MemberRadius(g, c);
    }
}

void PhysicsScene::ComputeAllPositions() {
    for (const GroupReach& live : mLiveGroups) ComputeGroupPositions(mGroups[static_cast<size_t>(live.group)]);
}

// --- The pass ---------------------------------------------------------------------------------

void PhysicsScene::Step() {
    mLateSlots.clear();
    // Bodies whose own pose, parent or shape changed: refresh what is cached of them. Most
    // steps only the cubes in flight are here; the scan skips 64 clear flags at a time, then
    // eight.
    const size_t n = mBodies.size();
    const uint8_t* stale = mStale.data();
    for (size_t base = 0; base < n; base += 8) {
        if (base % 64 == 0 && base + 64 <= n) {
            uint64_t words[8];
            std::memcpy(words, stale + base, sizeof words);
            uint64_t any = 0;
            for (uint64_t w : words) any |= w;
            if (any == 0) {
                base += 56;
                continue;
            }
        }
        if (base + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, stale + base, 8);
            if (word == 0) continue;
        }
        for (size_t s = base; s < std::min(base + 8, n); ++s) {
            if (mStale[s] && mBodies[s]) RefreshBodyCache(s);
        }
    }
    mLiveGroups.clear();
    for (size_t g = 0; g < mGroups.size(); ++g) {
        if (!mGroups[g].live) continue;
        Group& group = mGroups[g];
        RefreshGroupFrame(group);
        mLiveGroups.push_back({group.lo, group.hi, group.maxRadius, static_cast<int>(g)});
    }

    mInPass = true;
    const size_t triggerCount = mTriggers.size();  // triggers added by handlers start next pass
    for (size_t i = 0; i < triggerCount; ++i) RunTrigger(i);
    mInPass = false;

    // Drop records of removed triggers; their contact lists are kept for the next AddTrigger.
    size_t out = 0;
    for (size_t i = 0; i < mTriggers.size(); ++i) {
        if (!mTriggers[i].collider) continue;
        if (out != i) std::swap(mTriggers[out], mTriggers[i]);
        mTriggers[out].collider->mSlot = static_cast<int>(out);
        ++out;
    }
    while (mTriggers.size() > out) {
        mSpareInside.push_back(std::move(mTriggers.back().inside));
        mSpareInsideWords.push_back(std::move(mTriggers.back().insideWords));
        mTriggers.pop_back();
    }
}

void PhysicsScene::RunTrigger(size_t index) {
    Collider* trigger = mTriggers[index].collider;
    if (!trigger) return;

    uint32_t mask = trigger->mTagFilter.empty() ? ~0u : 0;
    for (TagId tag : trigger->mTagFilter) mask |= TagBit(tag);

    // The volume in world space, computed once for the whole pass over the bodies.
    const Transform& t = trigger->GetTransform();
    const Vec3 center = t.TransformPoint(trigger->Center());
    // Both shapes are final classes: the flag and the type key name them without a cast.
    static_assert(std::is_final_v<SphereCollider> && std::is_final_v<BoxCollider>);
    const auto* sphere = trigger->mIsSphere ? static_cast<const SphereCollider*>(trigger) : nullptr;
    const auto* box = !sphere && trigger->TypeKey() == BoxCollider::StaticTypeKey()
                          ? static_cast<const BoxCollider*>(trigger)
                          : nullptr;
    const size_t n = mBodies.size();
    if (n == 0) return;  // no bodies, no contacts
    const size_t words = ContactWords(n);
    mOverlap.resize(words);
    const size_t summaryWords = SummaryWords(words);
    mOverlapWords.resize(summaryWords);

    // 1. Who is inside now, from the contiguous arrays.
    const float* __restrict xs = mX.data();
    const float* __restrict ys = mY.data();
    const float* __restrict zs = mZ.data();
    const float* __restrict radii = mRadius.data();
    const uint32_t* __restrict bits = mTagBits.data();
    uint64_t* __restrict overlap = mOverlap.data();
    uint64_t* __restrict overlapWords = mOverlapWords.data();
    const auto mark = [overlap, overlapWords](size_t s, bool inside) {
        overlap[s / 64] |= static_cast<uint64_t>(inside) << (s % 64);
        overlapWords[s / 4096] |= static_cast<uint64_t>(inside) << (s / 64 % 64);
    };
    const auto clearOverlap = [&] {
        std::memset(overlap, 0, words * sizeof(uint64_t));
        std::memset(overlapWords, 0, summaryWords * sizeof(uint64_t));
    };
    if (sphere) {
        const float sr = sphere->WorldBoundingRadius();
        // The one sphere test, for stored and worked-out centres alike.
        const auto touches = [&](float x, float y, float z, float radius) {
            const float dx = x - center.x, dy = y - center.y, dz = z - center.z;
            const float r = sr + radius;
            return dx * dx + dy * dy + dz * dz <= r * r;
        };
        auto test = [&](size_t s) { mark(s, touches(xs[s], ys[s], zs[s], radii[s]) & ((bits[s] & mask) != 0)); };
        bool cleared = false;
        // The nearest point of a group's bounds, with its largest body: a body the test would
        // take is never nearer than that.
        const auto reachOf = [sr](float maxRadius) { return (sr + maxRadius) * (1 + kBoundsSlack) + kBoundsSlack; };
        const auto within = [&center](Vec3 lo, Vec3 hi, float reach) {
            const float gx = std::max({lo.x - center.x, center.x - hi.x, 0.0f});
            const float gy = std::max({lo.y - center.y, center.y - hi.y, 0.0f});
            const float gz = std::max({lo.z - center.z, center.z - hi.z, 0.0f});
            return gx * gx + gy * gy + gz * gz <= reach * reach;
        };
        for (const GroupReach& live : mLiveGroups) {
            // The refresh's copy first: it is the group's own bounds, or (an index reopened by a
            // handler) stale bounds of a group whose empty new box the test below refuses anyway.
            if (!within(live.lo, live.hi, reachOf(live.maxRadius))) continue;
            Group& g = mGroups[static_cast<size_t>(live.group)];
            if (!g.live || g.members.empty()) continue;  // emptied by a handler this pass
            const float reach = reachOf(g.maxRadius);
            const auto reaches = [&within, reach](Vec3 lo, Vec3 hi) { return within(lo, hi, reach); };
            if (!reaches(g.lo, g.hi)) continue;
            if (!cleared) {
                clearOverlap();
                cleared = true;
            }
            // Riding members: centre and radius straight from the cached pose as they are tested,
            // not stored. The members sit at scattered slots, so storing meant a cache line
            // written per member and array, mostly never read again. A member can only leave a
            // group during the pass and the group's frame is fixed for it, so every trigger
            // computes the same values as the stored ones (which a box trigger may have made this
            // step already, and which are then read instead).
            if (g.loose || g.positionsDone) {
                ComputeGroupPositions(g);
                for (const Member& member : g.members) {
                    if (member.slot >= 0) test(static_cast<size_t>(member.slot));
                }
                continue;
            }
            // Gaps have no tag bits, so the filter passes over them.
            // The same radius from the same inputs rounds the same: with one shape for all the
            // members, the touch distance is worked out once.
            const float sameReach = g.sameShape ? sr + MemberRadius(g, g.shape) : 0.0f;
            const float sameReach2 = sameReach * sameReach;
            const Member* members = g.members.data();
            const size_t count = g.members.size();
            // Members [first, end) of one run: `first` is where a run starts.
            const auto testRun = [&](size_t first, size_t end) {
                if (g.sameShape) {
                    // The whole run at once, by axis (the padding past `end` is never marked), then
                    // the tag filter for the few that touch.
                    static_assert(kChunkMembers == 16, "TouchRun tests 16 members");
                    uint8_t touching[kChunkMembers];
                    TouchRun(g.localX.data() + first, g.localY.data() + first, g.localZ.data() + first, g.origin,
                             g.col0, g.col1, g.col2, center, sameReach2, touching);
                    uint64_t any[2];
                    std::memcpy(any, touching, sizeof any);
                    if ((any[0] | any[1]) == 0) return;
                    for (size_t i = first; i < end; ++i) {
                        if (touching[i - first] && (members[i].tagBits & mask) != 0)
                            mark(static_cast<size_t>(members[i].slot), true);
                    }
                    return;
                }
                for (const Member *c = members + first, *stop = members + end; c != stop; ++c) {
                    if ((c->tagBits & mask) == 0) continue;
                    const Vec3 p = MemberPosition(g, *c);
                    mark(static_cast<size_t>(c->slot), touches(p.x, p.y, p.z, MemberRadius(g, *c)));
                }
            };
            if (g.chunks.empty()) {
                for (size_t first = 0; first < count; first += kChunkMembers)
                    testRun(first, std::min(first + kChunkMembers, count));
                continue;
            }
            PM_ASSERT(g.chunks.size() * kChunkMembers >= count);
            if (!g.chunksDone) ComputeChunkBounds(g);
            for (size_t k = 0; k < g.chunks.size(); ++k) {
                if (!reaches(g.chunks[k].lo, g.chunks[k].hi)) continue;
                const size_t first = k * kChunkMembers;
                testRun(first, std::min(first + kChunkMembers, count));
            }
        }
        for (int slot : mLateSlots) {
            if (static_cast<size_t>(slot) >= n) continue;
            if (!cleared) {
                clearOverlap();
                cleared = true;
            }
            test(static_cast<size_t>(slot));
        }
        // Nothing near and nothing inside before: nothing to report.
        if (!cleared) {
            if (mTriggers[index].insideCount == 0) return;
            clearOverlap();
        }
    } else {
        ComputeAllPositions();
        clearOverlap();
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
            mark(s, inside);
        }
    }

    // 2. Report the changes in slot order, 64 bodies at a time. A handler may change contacts
    // of slots not reached yet (it removes or adds bodies), so after each call the rest of the
    // word is compared again, as a walk over every slot would see it.
    // Only words where something is inside or came need a look: nothing else sets a bit of
    // this trigger's contacts meanwhile, so a word skipped would have shown no change.
    const bool sharedBit = (mask & kSharedTagBit) != 0 && !trigger->mTagFilter.empty();
    for (size_t sw = 0; sw < summaryWords; ++sw) {
        for (uint64_t todo = overlapWords[sw] | mTriggers[index].insideWords[sw]; todo != 0; todo &= todo - 1) {
            const size_t w = sw * 64 + static_cast<size_t>(std::countr_zero(todo));
            PM_ASSERT(w < words);
            // Bits of this word not visited yet (the last word stops at slot n).
            uint64_t ahead = (w + 1 < words || n % 64 == 0) ? ~uint64_t{0} : (uint64_t{1} << (n % 64)) - 1;
            for (;;) {
                Trigger& record = mTriggers[index];  // handlers may add triggers: read it again
                uint64_t& inside = record.inside[w];
                const uint64_t changed = (overlap[w] ^ inside) & ahead;
                if (changed == 0) break;
                const int b = std::countr_zero(changed);
                const uint64_t bit = uint64_t{1} << b;
                ahead &= ~(bit | (bit - 1));
                const size_t s = w * 64 + static_cast<size_t>(b);
                const bool now = (overlap[w] & bit) != 0;
                Collider* body = mBodies[s];
                if (!body) {
                    if (inside & bit) --record.insideCount;
                    inside &= ~bit;
                    continue;
                }
                if (now && sharedBit) {
                    const auto& filter = trigger->mTagFilter;
                    if (std::find(filter.begin(), filter.end(), body->Object().TagValue()) == filter.end()) continue;
                }
                inside ^= bit;
                record.insideCount += now ? 1 : -1;
                Deliver(*trigger, *body, now);
                // A handler may have switched this trigger off (or destroyed it): stop reporting.
                if (mTriggers[index].collider != trigger) return;
            }
            Trigger& record = mTriggers[index];
            const uint64_t wordBit = uint64_t{1} << (w % 64);
            record.insideWords[sw] =
                record.inside[w] != 0 ? record.insideWords[sw] | wordBit : record.insideWords[sw] & ~wordBit;
        }
    }
}

void PhysicsScene::Deliver(Collider& trigger, Collider& body, bool enter) {
    // Components may be added by handlers: walk by index and re-read the size.
    // Only components that declare a handler are called: the others would do nothing, and
    // calling them means loading each from memory.
    auto notify = [enter](GameObject& object, Collider& other) {
        if (object.mTriggerListeners == 0) return;  // read from the object's first line
        const auto& list = object.Components();
        for (size_t i = 0; i < list.size(); ++i) {
            if (!object.mComponentKeys[i].triggerHandlers) continue;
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

// --- Validation -----------------------------------------------------------------------------

void PhysicsScene::Validate() const {
#if defined(PIXELMAW_ASSERTS)
    const size_t n = mBodies.size();
    for (const size_t size : {mX.size(), mY.size(), mZ.size(), mRadius.size(), mStale.size(), mTagBits.size(),
                              mSlotGroup.size(), mSlotMember.size()}) {
        PM_ASSERT(size == n);
    }
    // Slots: a live body knows its slot; a free slot is empty, matches no trigger, is in no group.
    int live = 0;
    for (size_t s = 0; s < n; ++s) {
        const Collider* c = mBodies[s];
        if (c) {
            ++live;
            PM_ASSERT(c->mSlot == static_cast<int>(s) && !c->mIsTrigger);
            PM_ASSERT(mSlotGroup[s] >= 0);
        } else {
            PM_ASSERT(mTagBits[s] == 0 && mSlotGroup[s] < 0 && mSlotMember[s] < 0);
        }
    }
    PM_ASSERT(live == mLiveBodies);
    PM_ASSERT(mFreeSlots.size() == n - static_cast<size_t>(live));
    for (const int s : mFreeSlots) PM_ASSERT(static_cast<size_t>(s) < n && !mBodies[static_cast<size_t>(s)]);
    // Groups: member lists hold exactly the bodies that name the group, each at the index its slot
    // names.
    size_t members = 0;
    for (size_t g = 0; g < mGroups.size(); ++g) {
        const Group& group = mGroups[g];
        if (!group.live) {
            PM_ASSERT(group.members.empty() && !group.loose);
            continue;
        }
        PM_ASSERT(!group.members.empty());
        PM_ASSERT(group.loose == (static_cast<int>(g) == mLooseGroup));
        int gaps = 0;
        for (size_t i = 0; i < group.members.size(); ++i) {
            if (group.members[i].slot < 0) {  // a gap, only in cached groups
                PM_ASSERT(!group.loose && group.members[i].tagBits == 0);
                ++gaps;
                continue;
            }
            const auto s = static_cast<size_t>(group.members[i].slot);
            PM_ASSERT(s < n && mBodies[s]);
            PM_ASSERT(mSlotGroup[s] == static_cast<int>(g) && mSlotMember[s] == static_cast<int>(i));
            PM_ASSERT(group.loose || group.members[i].tagBits == mTagBits[s]);
        }
        PM_ASSERT(gaps == group.gaps && static_cast<size_t>(gaps) < group.members.size());
        // The runs cover every member once the group is refreshed (members join only then).
        PM_ASSERT(group.localBoundsStale || group.chunks.empty() ||
                  group.chunks.size() == (group.members.size() + kChunkMembers - 1) / kChunkMembers);
        members += group.members.size() - static_cast<size_t>(gaps);
        // The positions by axis match the members once the group is refreshed.
        if (!group.loose && !group.localBoundsStale) {
            PM_ASSERT(group.localX.size() % kChunkMembers == 0 && group.localX.size() >= group.members.size() &&
                      group.localX.size() < group.members.size() + kChunkMembers);
            PM_ASSERT(group.localY.size() == group.localX.size() && group.localZ.size() == group.localX.size());
            for (size_t i = 0; i < group.members.size(); ++i) {
                const Vec3 l = group.members[i].local;
                PM_ASSERT(group.members[i].slot < 0 || (std::memcmp(&group.localX[i], &l.x, sizeof(float)) == 0 &&
                                                        std::memcmp(&group.localY[i], &l.y, sizeof(float)) == 0 &&
                                                        std::memcmp(&group.localZ[i], &l.z, sizeof(float)) == 0));
            }
        }
        if (!group.loose) {  // findable by its parent
            const size_t mask = mGroupTable.size() - 1;
            PM_ASSERT(!mGroupTable.empty() && (mGroupTable.size() & mask) == 0);
            size_t h = HashParent(group.parent, mask);
            while (mGroupTable[h] >= 0 && mGroupTable[h] != static_cast<int>(g)) h = (h + 1) & mask;
            PM_ASSERT(mGroupTable[h] == static_cast<int>(g));
        }
    }
    PM_ASSERT(members == static_cast<size_t>(mLiveBodies));
    PM_ASSERT(mLooseGroup < 0 || mGroups[static_cast<size_t>(mLooseGroup)].live);
    for (const int g : mFreeGroups) PM_ASSERT(!mGroups[static_cast<size_t>(g)].live);
    // Triggers: a present one knows its index; contact lists cover every slot and match counts.
    for (size_t i = 0; i < mTriggers.size(); ++i) {
        const Trigger& t = mTriggers[i];
        if (t.collider) PM_ASSERT(t.collider->mSlot == static_cast<int>(i) && t.collider->mIsTrigger);
        PM_ASSERT(t.inside.size() == ContactWords(n));
        int inside = 0;
        for (size_t w = 0; w < t.inside.size(); ++w) {
            for (uint64_t b = t.inside[w]; b != 0; b &= b - 1) {
                const size_t s = w * 64 + static_cast<size_t>(std::countr_zero(b));
                PM_ASSERT(s < n && mBodies[s]);  // no contact past the last slot or with a free one
            }
            inside += std::popcount(t.inside[w]);
        }
        PM_ASSERT(inside == t.insideCount);
        PM_ASSERT(t.insideWords.size() == SummaryWords(t.inside.size()));
        for (size_t w = 0; w < t.inside.size(); ++w) {  // a word with contacts is never skipped
            PM_ASSERT(t.inside[w] == 0 || ((t.insideWords[w / 64] >> (w % 64)) & 1) != 0);
        }
    }
#endif
}

}  // namespace pm
