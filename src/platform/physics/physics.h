// Trigger volumes and the bodies that enter them.
//
// The load this is shaped for: a few trigger volumes (holes, at most a few dozen) and many
// small moving bodies (cubes, thousands, dense and touching). Bodies are kept in contiguous
// arrays and each fixed step tests them directly against the few triggers that care about
// their tag; no broadphase tree, no body-body contacts.
//
// A Collider is either a trigger (a volume that reports contacts) or a body (a sphere that
// enters triggers). OnTriggerEnter / OnTriggerExit go to every component of both objects,
// during the fixed step, in body order per trigger. Contacts are reported only for active,
// enabled colliders. Disabling a trigger (or deactivating its object) forgets its contacts
// without exit calls, so enabling it again reports every body still inside as entered again.
// A trigger that is disabled by a handler stops reporting for the rest of the pass.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/assert.h"
#include "platform/base/math.h"
#include "platform/world/component.h"
#include "platform/world/game_object.h"

namespace pm {

class PhysicsScene;

class Collider : public Component {
public:
    // A trigger reports contacts; a body (the default) enters triggers.
    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool isTrigger);
    Vec3 Center() const { return mCenter; }  // local offset
    void SetCenter(Vec3 center);

    // Triggers only: react to bodies whose object carries one of these tags. Empty = any tag.
    void AddTagFilter(std::string_view tag);
    void ClearTagFilter() { mTagFilter.clear(); }

    // The first live `T` (a final component type) on this collider's object, or null. The answer
    // is kept on the collider until the object's component list changes: trigger handlers ask
    // it of every body that enters, and the collider is in cache already then, the object's
    // component list usually not.
    template <class T>
    T* CachedSibling() const;

    // Radius of a body, in world units (scaled by the object's largest scale axis).
    virtual float WorldBoundingRadius() const = 0;
    // True when a sphere at `point` with `radius` (world units) touches this volume.
    virtual bool Overlaps(Vec3 point, float radius) const = 0;

protected:
    Collider() = default;
    Collider(const Collider& o)
        : Component(o),
          mIsSphere(o.mIsSphere),
          mIsTrigger(o.mIsTrigger),
          mCenter(o.mCenter),
          mTagFilter(o.mTagFilter) {}
    void OnEnable() override;
    void OnDisable() override;
    float MaxScale() const;
    // The shape changed: a body refreshes what the physics scene caches of it.
    void ShapeChanged();

    bool mIsSphere = false;  // set by SphereCollider: bodies of this shape have a fast path

private:
    friend class PhysicsScene;
    bool mIsTrigger = false;
    Vec3 mCenter;
    std::vector<TagId> mTagFilter;
    int mSlot = -1;  // body slot or trigger index in the physics scene
    // CachedSibling's answer, for the type `mSiblingType`, valid while the object's
    // ComponentEdits() is `mSiblingEdits`. Copies start empty.
    mutable uint32_t mSiblingEdits = 0;
    mutable Component* mSibling = nullptr;
    mutable const void* mSiblingType = nullptr;
};

class SphereCollider final : public Collider {
    PM_COMPONENT(SphereCollider)
public:
    SphereCollider() { mIsSphere = true; }
    explicit SphereCollider(float radius) : mRadius(radius) { mIsSphere = true; }
    float Radius() const { return mRadius; }  // local units
    void SetRadius(float radius);
    float WorldBoundingRadius() const override;
    bool Overlaps(Vec3 point, float radius) const override;

private:
    float mRadius = 0.5f;
};

class BoxCollider final : public Collider {
    PM_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size) : mSize(size) {}
    Vec3 Size() const { return mSize; }  // local units, full edge lengths
    void SetSize(Vec3 size) { mSize = size; }
    float WorldBoundingRadius() const override;
    bool Overlaps(Vec3 point, float radius) const override;

private:
    Vec3 mSize = Vec3::One();
};

class PhysicsScene {
public:
    PhysicsScene() = default;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // One pass: refresh body positions, then report enters and exits per trigger.
    void Step();

    int BodyCount() const { return mLiveBodies; }
    int TriggerCount() const { return static_cast<int>(mTriggers.size()); }
    // True while a step reports contacts (a handler is running).
    bool InPass() const { return mInPass; }

    // Leaves the free body slots and groups exactly as `bodies` bodies switched on one after
    // another and then off again in the same order would have: later bodies get the same
    // slots, so their contacts are reported in the same order. For callers that make a batch
    // of bodies under a parent they hide at once (a new picture's cubes), instead of paying
    // for the switch on and off. Not during a pass.
    void CycleSlots(int bodies);

    // Checks the whole structure with PM_ASSERT: the per-slot arrays and free slots, every live
    // body in exactly one group whose member list links both ways, the group table, and each
    // trigger's contact list and count. The world runs it after every frame in builds with
    // assertions (debug, asan); does nothing in release.
    void Validate() const;

private:
    friend class Collider;

    // Contacts are kept as one bit per body slot, so a step compares a trigger's contacts
    // before and after 64 bodies at a time.
    struct Trigger {
        Collider* collider;
        std::vector<uint64_t> inside;  // bit per body slot: set while in contact
        int insideCount = 0;           // bodies in contact
        // Bit per word of `inside`: clear only while that word is 0, so the report skips the words
        // where nothing is inside and nothing came (a late field has thousands of bodies and a
        // hole touches a few).
        std::vector<uint64_t> insideWords;
    };
    static size_t ContactWords(size_t slots) { return (slots + 63) / 64; }
    static size_t SummaryWords(size_t words) { return (words + 63) / 64; }

    void AddBody(Collider& c);
    void RemoveBody(Collider& c);
    int NewSlot();  // appends a free slot to every per-slot array; returns its index
    void AddTrigger(Collider& c);
    void RemoveTrigger(Collider& c);
    void RunTrigger(size_t triggerIndex);
    static void Deliver(Collider& trigger, Collider& body, bool enter);
    static bool IsDestroyed(const Component& c) { return c.mDestroyed; }

    void RefreshBodyCache(size_t slot);

    // Bodies, structure of arrays indexed by slot; a free slot has a null collider.
    std::vector<Collider*> mBodies;
    std::vector<float> mX, mY, mZ, mRadius;
    // Most bodies are spheres centred on their object that only ride along with a moving
    // parent (cubes in a spinning picture). For those the pose relative to the parent is kept
    // in their group's member list and refreshed only when the body's transform says its own
    // pose changed (mStale), so a step reads the parent's world pose and this contiguous data
    // instead of every body's transform chain.
    std::vector<uint8_t> mStale;     // raised by the body's transform (WatchLocalChanges)
    std::vector<uint32_t> mTagBits;  // 0 for a free slot

    // Bodies grouped by the frame they ride in: one group per parent for cached bodies, one
    // more (the loose group) for all the others. Groups live as long as they have members and
    // change only when a body comes, goes or gets a new parent, so a step costs the pictures
    // that move, not every cube: it refreshes each group's frame and world bounds, and a
    // trigger computes and tests only the members of the groups its volume reaches. A group's
    // members sit side by side in one array, read front to back (slots are scattered: reading
    // members through them cost a cache miss each). Contacts are still reported in body slot
    // order, so the order of members decides nothing.
    //
    // A hole eats a picture from its edge: it reaches a few of the picture's cubes, not all of
    // them. So a cached group keeps its members sorted by place (along a curve through its local
    // box) and in runs of kChunkMembers, each run with its own local bounds, and a trigger tests
    // only the runs it reaches. A member that leaves a cached group leaves a gap (slot -1, no tag
    // bits) so the runs stay as they were for the rest of the pass; gaps are closed, and newcomers
    // sorted in, at the next step's refresh. A member that leaves the loose group is replaced by
    // the last one.
    struct Member {
        Vec3 local;    // cached groups: the body's local position
        float radius;  // cached groups: the sphere's own radius, local units
        Vec3 localScale;
        int slot;          // -1: a gap left by a member of a cached group
        uint32_t tagBits;  // cached groups: the slot's tag bits, kept here for the tests; 0 for a gap
    };
    static constexpr size_t kChunkMembers = 16;
    struct Chunk {
        Vec3 localLo, localHi;  // bounds of the run's members' local positions
        Vec3 lo, hi;            // the same through the group's frame (a little loose), when worked out
        bool stale = false;     // a member left: the local bounds may shrink
    };
    struct Group {
        const Transform* parent = nullptr;  // the frame of cached members; null = scene root
        bool live = false;                  // has members (else its index is free)
        bool loose = false;                 // the group of bodies without a cached pose
        std::vector<Member> members;        // keeps its storage while the index is free
        bool localBoundsStale = true;       // a member came, went or changed its cached pose
        // Cached groups only:
        int gaps = 0;                   // members with slot -1
        size_t sorted = 0;              // members [0, sorted) are in place order; later ones came since
        std::vector<Chunk> chunks;      // one per kChunkMembers members; empty = test every member
        bool chunksDone = false;        // the chunks' world bounds are worked out this step
        bool chunkBoundsStale = false;  // some chunk is stale (a member left a chunked group)
        Vec3 localLo, localHi;          // bounds of the members' local positions
        // The members' local positions again, one array per axis, padded with zeros to whole runs:
        // a run of one shape is tested several members at a time. Written with the local bounds.
        std::vector<float> localX, localY, localZ;
        float localReach = 0;  // largest member radius x largest local scale axis
        // Cached groups: every member has this radius and local scale (a picture's cubes), so a
        // test works out the world radius once for all of them.
        bool sameShape = false;
        Member shape{};
        // Refreshed every step:
        Vec3 origin, col0, col1, col2;  // the parent's world frame: origin and scaled axes
        Vec3 frameScale;                // the parent's lossy world scale
        Vec3 lo, hi;                    // world bounds of the members' centres (a little loose)
        float maxRadius = 0;            // no member's world radius is larger
        bool positionsDone = false;     // the members' world positions are computed this step
    };
    int GroupOfParent(const Transform* parent);  // finds or opens the group
    int LooseGroup();
    int OpenGroup(const Transform* parent, bool loose);  // a free or new index, live
    void JoinGroup(size_t slot, int group);
    void LeaveGroup(size_t slot);
    void CloseGroup(int index);  // an empty group: its index is free again
    void RebuildGroupTable();
    void RefreshGroupFrame(Group& group);
    void CloseGaps(Group& group);           // drops the gaps, keeping the order
    void SortByPlace(Group& group);         // members in place order: runs of them sit together
    void RefreshLocalBounds(Group& group);  // every member: bounds, runs and reach
    void RefreshStaleChunks(Group& group);  // only the runs members left; the reach stays
    void ComputeChunkBounds(Group& group);
    // World bounds of a local box through the group's frame, widened for rounding.
    static void WorldBox(const Group& group, Vec3 localLo, Vec3 localHi, Vec3& lo, Vec3& hi);
    void ComputeGroupPositions(Group& group);
    static Vec3 MemberPosition(const Group& group, const Member& member);
    static float MemberRadius(const Group& group, const Member& member);
    void ComputeAllPositions();
    std::vector<Group> mGroups;
    std::vector<int> mFreeGroups;
    // What a trigger's group loop reads of each live group, side by side: the groups themselves
    // are large and a trigger reaches few of them. Written by the step's refresh; a group keeps
    // these values for the pass unless a handler closes its index and the loose group reopens it.
    struct GroupReach {
        Vec3 lo, hi;      // the group's world bounds
        float maxRadius;  // the group's maxRadius
        int group;        // its index
    };
    std::vector<GroupReach> mLiveGroups;  // every live group, refreshed each step
    std::vector<int> mGroupTable;         // open-addressing hash of parent -> group; -1 = empty
    int mLooseGroup = -1;
    std::vector<Member> mLooseMembers;                   // the loose group's storage while it is closed
    std::vector<int> mSlotGroup;                         // per slot: its group; -1 for none
    std::vector<int> mSlotMember;                        // per slot: its index in the group's members; -1 for none
    bool mInPass = false;                                // reporting contacts: bodies added now are tested one by one
    std::vector<int> mLateSlots;                         // bodies added during the pass
    std::vector<std::pair<uint32_t, int>> mSortScratch;  // place key, member index
    std::vector<Member> mMemberScratch;
    std::vector<uint64_t> mOverlap;       // scratch: inside the trigger being run, bit per slot
    std::vector<uint64_t> mOverlapWords;  // scratch: bit per word of mOverlap that has a bit set
    std::vector<int> mFreeSlots;
    int mLiveBodies = 0;
    std::vector<Trigger> mTriggers;
    std::vector<std::vector<uint64_t>> mSpareInside;  // contact sets of removed triggers, for reuse
    std::vector<std::vector<uint64_t>> mSpareInsideWords;
};

template <class T>
T* Collider::CachedSibling() const {
    static_assert(std::is_final_v<T>, "the kept answer is the first component of exactly this type");
    const GameObject& object = Object();
    Component* found = mSibling;
    if (mSiblingType != T::StaticTypeKey() || mSiblingEdits != object.ComponentEdits() ||
        (found && PhysicsScene::IsDestroyed(*found))) {
        found = object.GetComponent<T>();
        mSibling = found;
        mSiblingType = T::StaticTypeKey();
        mSiblingEdits = object.ComponentEdits();
    }
    PM_ASSERT(found == object.GetComponent<T>());
    return static_cast<T*>(found);
}

}  // namespace pm
