/*
 * Owns the game objects and drives their components through a frame. Creation puts objects in
 * mObjects and components in one list per phase they declare. RefreshComponentState turns enabled
 * and active flags into Awake, OnEnable and OnDisable calls and queues first starts, and Step then
 * runs starts, fixed steps, updates, late updates and destruction in a set order. Removal leaves
 * null holes in the lists, so stored indices stay valid until CompactLists closes the gaps. Queues
 * hold an ObjectId beside the raw pointer, and the id is tested before the pointer is used.
 */
#include "platform/world/world.h"

#include <algorithm>
#include <bit>

#include "platform/animation/tween.h"
#include "platform/base/assert.h"
#include "platform/base/prefetch.h"
#include "platform/physics/physics.h"
#include "platform/world/routine_scheduler.h"

namespace pm {

World::World()
    : mPhysics(std::make_unique<PhysicsScene>()),
      mTweens(std::make_unique<TweenManager>()),
      mRoutines(std::make_unique<RoutineScheduler>()) {
    // Starting capacity, not a limit: the lists grow past it when needed.
    for (auto& list : mPhaseLists) list.reserve(1024);
    for (auto& flags : mPhaseRunning) flags.Reserve(1024);
    mObjects.reserve(1024);
}

World::~World() {
    // Scene end: every live object is destroyed with its callbacks, newest first, then the
    // templates. Services go after, so OnDestroy may still use them.
    for (size_t i = mObjects.size(); i-- > 0;) {
        GameObject* o = mObjects[i].get();
        if (o && !o->mTransform.Parent() && !o->mIsTemplate) DestroyNow(*o);
    }
    // The size is read again, so roots that callbacks added during the first pass are covered here
    // too.
    for (size_t i = mObjects.size(); i-- > 0;) {
        GameObject* o = mObjects[i].get();
        if (o && !o->mTransform.Parent()) DestroyNow(*o);
    }
    mObjects.clear();
}

// --- Creation ---------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    // The world owns the object through a unique_ptr, so the returned reference survives growth of
    // mObjects. mWorldIndex must equal the slot it is pushed into, because DestroyNow frees the
    // object through that index.
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    o.mWorldIndex = static_cast<int>(mObjects.size());
    mObjects.push_back(std::move(object));
    if (parent) {
        // Children of a template become templates themselves. The flag is taken first because the
        // active flag below depends on it: a template part stays inactive whatever its parent
        // says.
        o.mIsTemplate = parent->Object().mIsTemplate;
        o.mTransform.AttachTo(parent);
        o.mActiveInHierarchy = !o.mIsTemplate && parent->Object().mActiveInHierarchy;
    }
    return o;
}

GameObject& World::CreateTemplate(std::string name) {
    // Objects created later with this one as parent inherit the template flag in CreateObject, so
    // a template tree is built from the top down.
    GameObject& o = CreateObject(std::move(name));
    o.mIsTemplate = true;
    o.mActiveInHierarchy = false;
    return o;
}

// Copies one object, then recurses into its children, so `created` lists a parent's components
// before those of its children. No callback hook is called here; WakeCopy does that once the tree
// is complete.
GameObject& World::CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                            std::vector<Component*>& created) {
    // Created without a parent and without carrying over the template flag, which is how a copy of
    // a template can become a running object.
    GameObject& copy = CreateObject(original.mName);
    copy.mTag = original.mTag;
    copy.mLayer = original.mLayer;
    copy.mActiveSelf = original.mActiveSelf;
    copy.mActiveInHierarchy = false;  // settled once the whole copy is in place
    copy.mTransform.mLocalPosition = original.mTransform.mLocalPosition;
    copy.mTransform.mLocalRotation = original.mTransform.mLocalRotation;
    copy.mTransform.mLocalScale = original.mTransform.mLocalScale;
    if (parent) copy.mTransform.AttachTo(parent);
    // Object and transform are entered separately, because a component may refer to either one.
    map.Add(&original, &copy);
    map.Add(&original.mTransform, &copy.mTransform);
    copy.mComponents.reserve(original.mComponents.size());
    copy.mComponentKeys.reserve(original.mComponents.size());
    for (const auto& c : original.mComponents) {
        // A component already destroyed is left out, and so has no entry in the map for
        // RemapReferences.
        if (c->mDestroyed) continue;
        std::unique_ptr<Component> cc = c->Clone();
        cc->SetOwner(copy);
        map.Add(c.get(), cc.get());
        created.push_back(cc.get());
        copy.PushComponent(std::move(cc));
    }
    for (const Transform* child : original.mTransform.Children()) {
        CopyTree(child->Object(), &copy.mTransform, map, created);
    }
    return copy;
}

// The tree is copied in full before it is attached. If `parent` lies inside `original`, attaching
// first would add the copy to the children being walked, and the copy would be copied again.
GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<Component*> created;
    created.reserve(CloneMap::kTypicalEntries);
    GameObject& copy = CopyTree(original, nullptr, map, created);
    copy.mTransform.AttachTo(parent);  // keeps the original's local pose under the new parent
    WakeCopy(copy, map, created);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    CloneMap map;
    std::vector<Component*> created;
    created.reserve(CloneMap::kTypicalEntries);
    GameObject& copy = CopyTree(original, nullptr, map, created);
    copy.mTransform.AttachTo(parent);
    // Set after attaching and before WakeCopy, so that Awake and OnEnable already find the object
    // in its final place.
    copy.mTransform.SetPositionAndRotation(position, rotation);
    WakeCopy(copy, map, created);
    return copy;
}

// Works from the top down, because each object's result uses its parent's settled flag. With an
// active root, a child switched off and a grandchild switched on, the results are true, false,
// false. Only flags change; callbacks are left to RefreshComponentState.
void SettleActiveFlags(GameObject& o) {
    const Transform* p = o.GetTransform().Parent();
    o.mActiveInHierarchy = o.ActiveSelf() && (!p || p->Object().ActiveInHierarchy());
    for (Transform* child : o.GetTransform().Children()) SettleActiveFlags(child->Object());
}

// Three passes in a fixed order: references, active flags, then callbacks. The flags must be
// settled for the whole copy first, since RefreshComponentState reads them to decide whether to
// call Awake and OnEnable.
void World::WakeCopy(GameObject& copy, const CloneMap& map, const std::vector<Component*>& created) {
    // References first, so that Awake and OnEnable already see the copy's own parts.
    for (Component* c : created) c->RemapReferences(map);
    SettleActiveFlags(copy);
    for (Component* c : created) {
        RegisterComponent(*c);
        RefreshComponentState(*c);
    }
}

// --- Component states -------------------------------------------------------------------------

void World::RegisterComponent(Component& c) {
    const uint8_t phases = c.DeclaredPhases();
    for (int p = 0; p < kPhaseCount; ++p) {
        // Bit p of the mask stands for phase p, so a mask of 5 (binary 101) enters the component
        // in lists 0 and 2 and leaves its index for phase 1 negative.
        if (!(phases & (1u << p))) continue;
        auto& list = mPhaseLists[static_cast<size_t>(p)];
        PM_ASSERT(c.mPhaseIndex[p] < 0);  // registered once
        c.mPhaseIndex[p] = static_cast<int>(list.size());
        list.push_back(&c);
        // The flag goes in at the same position as the list entry, so one index serves both. A
        // component that has not started yet begins with its flag off, and RunStarts switches it
        // on.
        mPhaseRunning[static_cast<size_t>(p)].PushBack(c.mLiveEnabled && c.mStarted);
    }
}

// FixedUpdate has no quiet setting, so that phase falls through to false.
bool World::QuietIn(const Component& c, int p) {
    if (p == static_cast<int>(Phase::Update)) return c.IsUpdateQuiet();
    if (p == static_cast<int>(Phase::LateUpdate)) return c.IsLateUpdateQuiet();
    return false;
}

// Must follow each change to mLiveEnabled, mStarted or a quiet setting. ForEachRunning finds its
// components through these flags, so one left stale would skip a component that should run.
void World::SyncRunning(const Component& c) {
    const bool running = c.mLiveEnabled && c.mStarted;
    for (int p = 0; p < kPhaseCount; ++p) {
        const int index = c.mPhaseIndex[p];
        if (index < 0) continue;
        PM_ASSERT(mPhaseLists[static_cast<size_t>(p)][static_cast<size_t>(index)] == &c);
        // A quiet component keeps its entry in the list but is not run there.
        const bool quiet = QuietIn(c, p);
        mPhaseRunning[static_cast<size_t>(p)].Set(static_cast<size_t>(index), !quiet && running);
    }
}

void Component::SetLateUpdateQuiet(bool quiet) {
    if (mLateUpdateQuiet == quiet) return;
    // Stored before SyncRunning, which reads it back through QuietIn. Without a world there is no
    // entry to switch, and just the setting is kept.
    mLateUpdateQuiet = quiet;
    // Only the running flag changes; the entry stays where it is in the LateUpdate list.
    if (mWorld) mWorld->SyncRunning(*this);
}

void Component::SetUpdateQuiet(bool quiet) {
    if (mUpdateQuiet == quiet) return;
    mUpdateQuiet = quiet;
    if (mWorld) mWorld->SyncRunning(*this);
}

// Nulls the entry instead of erasing it, since erasing would shift the entries behind it and break
// their mPhaseIndex, and a callback may get here while ForEachRunning is walking the list. Holes
// are counted per list: a component in three phases leaves three.
void World::UnregisterComponent(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        int& index = c.mPhaseIndex[p];
        if (index < 0) continue;
        PM_ASSERT(mPhaseLists[static_cast<size_t>(p)][static_cast<size_t>(index)] == &c);
        mPhaseLists[static_cast<size_t>(p)][static_cast<size_t>(index)] = nullptr;
        mPhaseRunning[static_cast<size_t>(p)].Set(static_cast<size_t>(index), false);
        // `index` refers to the component's own field, so a second call finds -1, does nothing and
        // does not count the hole twice.
        index = -1;
        ++mComponentHoles;
    }
}

// Brings a component's callbacks in line with its flags, and does nothing when they already agree.
// OnEnable and OnDisable alternate because mLiveEnabled records which came last. Templates and
// destroyed components are left alone.
void World::RefreshComponentState(Component& c) {
    if (c.mDestroyed || !c.mOwner || c.mOwner->mIsTemplate) return;
    GameObject& o = *c.mOwner;
    // Awake needs an active object but not an enabled component, and runs once. The flag is set
    // before the call so that a nested refresh does not repeat it.
    if (o.mActiveInHierarchy && !c.mAwoken) {
        c.mAwoken = true;
        o.MirrorComponent(c);
        c.Awake();
    }
    // Worked out after Awake, which may itself have disabled or destroyed the component or
    // deactivated the object.
    bool live = c.mEnabled && o.mActiveInHierarchy && !c.mDestroyed;
    if (live && !c.mLiveEnabled) {
        c.mLiveEnabled = true;
        o.MirrorComponent(c);
        SyncRunning(c);
        // Switching on, off and on again before the next RunStarts queues the component twice; the
        // mStarted test there makes Start run once.
        if (!c.mStarted) mPendingStart.push_back({&c, c.Id()});
        c.OnEnable();
    } else if (!live && c.mLiveEnabled) {
        c.mLiveEnabled = false;
        o.MirrorComponent(c);
        SyncRunning(c);
        c.OnDisable();
    }
    // Routines stop when the object goes inactive. Disabling just the component leaves them
    // running.
    if (!o.mActiveInHierarchy && mRoutines->RunningCount() > 0) mRoutines->StopAllOf(c);
}

void World::RunStarts() {
    if (mPendingStart.empty()) return;
    std::swap(mStarting, mPendingStart);  // starts queued by Start() run next frame
    for (const PendingStart& p : mStarting) {
        // The id is tested before the pointer is followed, because the component may have been
        // freed since it was queued.
        if (!p.id.IsAlive()) continue;
        Component& c = *p.component;
        if (c.mStarted || !c.mLiveEnabled) continue;  // re-queued when enabled again
        // Set before Start is called, and the running flags with it. As Step calls RunStarts
        // first, a component gets its first Update in the same frame as its Start.
        c.mStarted = true;
        SyncRunning(c);
        c.Start();
    }
    mStarting.clear();
}

// Drops flags past `size` and counts as an edit. For size 70, (70 + 63) / 64 gives 2 words, and 70
// & 63 = 6 gives the mask 63, which keeps bits 0 to 5 of the last word. At a multiple of 64, zero
// included, the last word is full or absent and needs no mask.
void World::EntryBits::Shrink(size_t size) {
    PM_ASSERT(size <= mSize);
    ++mEdits;
    mSize = size;
    mWords.resize((size + 63) / 64);
    if ((size & 63) != 0) mWords.back() &= (uint64_t{1} << (size & 63)) - 1;
}

template <class Fn>
void World::ForEachRunning(Phase phase, Fn fn) {
    // Components added during the walk are appended and wait for the next frame.
    auto& list = mPhaseLists[static_cast<size_t>(phase)];
    const EntryBits& running = mPhaseRunning[static_cast<size_t>(phase)];
    // Taken once, before any callback. With 70 entries, one appended during the walk gets index
    // 70, whose bit shares word 1 with entries 64 to 69, so the word limit alone would not keep it
    // out.
    const size_t count = list.size();
    const size_t words = running.WordCount();
    // Running components are scattered over the heap (hundreds of trails late in the game),
    // and often sparse in the list. The ones running now are noted first; the walk asks for a
    // component some running entries ahead and for the transform of a nearer one (its
    // component has arrived by then).
    auto& ahead = mRunningAhead;
    ahead.clear();
    for (size_t w = 0; w < words; ++w) {
        // m &= m - 1 clears the lowest set bit, so the loop runs once per running component rather
        // than once per entry. Bit 3 of word 1 gives entry 67.
        for (uint64_t m = running.Word(w); m != 0; m &= m - 1) {
            const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(m));
            if (i < count) ahead.push_back(static_cast<uint32_t>(i));
        }
    }
    constexpr size_t kComponentAhead = 8, kTransformAhead = 4;
    for (size_t k = 0; k < std::min(kComponentAhead, ahead.size()); ++k) PrefetchRead(list[ahead[k]]);
    // While no callback switches an entry, the live bits are the noted ones, so the walk takes
    // the note in order.
    const uint64_t edits = running.Edits();
    size_t k = 0;
    for (; k < ahead.size() && running.Edits() == edits; ++k) {
        if (k + kComponentAhead < ahead.size()) PrefetchRead(list[ahead[k + kComponentAhead]]);
        if (k + kTransformAhead < ahead.size()) {
            if (const Component* soon = list[ahead[k + kTransformAhead]]) PrefetchRead(soon->mTransform);
        }
        Component* c = list[ahead[k]];
        // Reads the component's own state again, since the entry was noted before the callbacks
        // ran and may have been nulled or switched off since.
        if (!c || !c->mLiveEnabled || !c->mStarted) continue;
        fn(*c);
    }
    if (k == ahead.size()) return;
    // An entry was switched on or off: the rest of the walk reads the bits live, word by word,
    // after every call, from the entry after the last one run.
    const size_t first = k == 0 ? 0 : size_t{ahead[k - 1]} + 1;
    // Resumes right behind the last call. If that was entry 67, `first` is 68 and the walk starts
    // at word 1, bit 4; later words start at bit 0.
    for (size_t w = first / 64; w < words; ++w) {
        for (unsigned from = w == first / 64 ? static_cast<unsigned>(first % 64) : 0; from < 64;) {
            // Read again after each callback to pick up its switches. `from` is below 64 here, as
            // the loop condition demands, because shifting a 64-bit value by 64 is undefined.
            const uint64_t m = running.Word(w) >> from;
            if (m == 0) break;
            const unsigned bit = from + static_cast<unsigned>(std::countr_zero(m));
            const size_t i = w * 64 + bit;
            if (i >= count) return;
            from = bit + 1;
            Component* c = list[i];
            if (!c || !c->mLiveEnabled || !c->mStarted) continue;
            fn(*c);
        }
    }
}

// --- The frame --------------------------------------------------------------------------------

void World::Step(float realSeconds) {
    // Negative input counts as zero, so time does not run backwards.
    const float real = std::max(realSeconds, 0.0f);
    mTime.frameCount += 1;
    mTime.unscaledDeltaTime = real;
    mTime.unscaledTime += real;
    // The cap applies before the scale: 0.5 s real with a maximum of 0.1 and a scale of 2 gives
    // 0.2 s of game time. Unscaled time is not capped. A scale of zero or less stops game time.
    const float scaled = std::min(real, mTime.maximumDeltaTime) * std::max(mTime.timeScale, 0.0f);
    mTime.deltaTime = scaled;
    mTime.time += scaled;

    RunStarts();
    RunFixedSteps();
    // RunFixedSteps leaves the fixed step length in deltaTime, so the frame's own value is put
    // back before Update reads it.
    mTime.deltaTime = scaled;
    ForEachRunning(Phase::Update, [](Component& c) { c.Update(); });
    mRoutines->Advance(scaled, real, mTime.frameCount);
    mTweens->Update(scaled, real);
    for (LatePass pass : mLatePasses) pass(*this);
    ForEachRunning(Phase::LateUpdate, [](Component& c) { c.LateUpdate(); });
    // Timed destroys come before the flush, so an object whose time runs out is gone by the end of
    // this frame. End-of-frame actions run in between and can still reach objects awaiting
    // destruction.
    RunTimedDestroys(scaled);
    RunEndOfFrameActions();
    FlushDestroyed();
#if defined(PIXELMAW_ASSERTS)
    Validate();
#endif
}

// A null action is ignored. The id is kept so that the action is dropped if the component dies
// before the frame ends.
void World::AtEndOfFrame(Component& component, EndOfFrameAction action) {
    if (action) mEndOfFrame.push_back({&component, component.Id(), action});
}

// Adding the same pass twice has no effect. Passes run in the order they were added, after
// routines and tweens and before LateUpdate.
void World::AddLatePass(LatePass pass) {
    if (pass && std::find(mLatePasses.begin(), mLatePasses.end(), pass) == mLatePasses.end())
        mLatePasses.push_back(pass);
}

void World::RunEndOfFrameActions() {
    // An action may queue more; they run in this same pass.
    while (!mEndOfFrame.empty()) {
        // Swapping lets an action append to mEndOfFrame while the other vector is being walked,
        // and lets both keep their memory between frames.
        mEndOfFrameRunning.swap(mEndOfFrame);
        for (const EndOfFrame& e : mEndOfFrameRunning) {
            if (e.id.IsAlive()) e.action(*e.component);
        }
        mEndOfFrameRunning.clear();
    }
}

void World::RunFixedSteps() {
    const double step = mTime.fixedDeltaTime;
    if (step <= 0) return;
    // Must be read before the loop, which overwrites deltaTime with the fixed step.
    mFixedAccumulator += mTime.deltaTime;
    // The frame's game time is capped (maximumDeltaTime), so this loop is bounded too.
    while (mFixedAccumulator + 1e-7 >= step) {
        mFixedAccumulator -= step;
        mTime.inFixedStep = true;
        mTime.deltaTime = mTime.fixedDeltaTime;
        ForEachRunning(Phase::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
        mPhysics->Step();
        mTime.fixedTime += step;
        mTime.inFixedStep = false;
    }
    if (mFixedAccumulator < 0) mFixedAccumulator = 0;
}

// --- Destruction ------------------------------------------------------------------------------

void World::Destroy(GameObject& object) {
    if (object.mDestroyed) return;
    object.mDestroyed = true;
    mPendingObjectDestroy.push_back({&object, object.Id()});
}

// Unlike an object, the component is not marked here: DestroyNow calls OnDestroy only when
// mDestroyed is still false. It can therefore be queued twice, and the id test in FlushDestroyed
// covers that.
void World::Destroy(Component& component) {
    if (component.mDestroyed) return;
    mPendingComponentDestroy.push_back({&component, component.Id()});
}

// The object is not marked until its time is up. The delay counts scaled time, so 2 seconds at a
// time scale of 0.5 last about 4 real seconds, and a scale of zero halts the countdown.
void World::Destroy(GameObject& object, float seconds) { mTimedDestroy.push_back({&object, object.Id(), seconds}); }

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::DestroyImmediate(Component& component) { DestroyNow(component); }

void World::RunTimedDestroys(float scaledSeconds) {
    if (mTimedDestroy.empty()) return;
    for (size_t i = 0; i < mTimedDestroy.size();) {
        TimedDestroy& t = mTimedDestroy[i];
        t.remaining -= scaledSeconds;
        if (!t.id.IsAlive() || t.remaining <= 0) {
            // Only queues the object in another list, so `t` and the walk over mTimedDestroy are
            // not disturbed.
            if (t.id.IsAlive()) Destroy(*t.object);
            // The last entry fills the gap and `i` stays put, so the moved entry still gets its
            // countdown in this pass. The order of the list is not kept.
            mTimedDestroy[i] = mTimedDestroy.back();
            mTimedDestroy.pop_back();
        } else {
            ++i;
        }
    }
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!mPendingObjectDestroy.empty() || !mPendingComponentDestroy.empty()) {
        std::vector<PendingObject> objects;
        // Moved to a local vector first, because callbacks may queue more while it is being
        // walked.
        std::swap(objects, mPendingObjectDestroy);
        for (const PendingObject& p : objects) {
            if (p.id.IsAlive()) DestroyNow(*p.object);
        }
        std::vector<PendingComponent> components;
        std::swap(components, mPendingComponentDestroy);
        for (const PendingComponent& p : components) {
            if (p.id.IsAlive()) DestroyNow(*p.component);
        }
    }
    // Compacting costs a walk over all lists, so it waits for a fair share of holes: with 800
    // entries, 64 + 100 = 164 of them. It is done here, after the phase walks, because it changes
    // the indices a walk depends on.
    auto worthCompacting = [](size_t holes, size_t size) { return holes > 0 && holes >= 64 + size / 8; };
    if (worthCompacting(mComponentHoles, mPhaseLists[0].size() + mPhaseLists[1].size() + mPhaseLists[2].size()) ||
        worthCompacting(mObjectHoles, mObjects.size())) {
        CompactLists();
    }
}

// Lists a parent before its children; DestroyNow relies on that when it frees the tree in reverse.
static void CollectTree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) CollectTree(child->Object(), out);
}

// Works in passes over the whole tree: mark, switch off, OnDestroy, release ids, free. Objects and
// components thus stay in memory and keep their ids while the callbacks run, so parts of the tree
// can still reach one another. mDying turns away nested calls for an object already in the tree.
void World::DestroyNow(GameObject& object) {
    if (object.mDying) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree) {
        o->mDying = true;
        o->mDestroyed = true;
    }
    // Switch everything off first, then tell every component it is going.
    for (GameObject* o : tree) {
        o->mActiveInHierarchy = false;
        // An index stays usable if a callback adds a component and the vector reallocates; an
        // iterator would not.
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (c.mLiveEnabled) {
                c.mLiveEnabled = false;
                o->MirrorComponent(c);
                SyncRunning(c);
                c.OnDisable();
            }
            // Outside the test above, because a disabled component may still have routines
            // running.
            if (mRoutines->RunningCount() > 0) mRoutines->StopAllOf(c);
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (c.mDestroyed) continue;
            c.mDestroyed = true;
            // Templates are taken down without OnDestroy, just as RefreshComponentState gives them
            // no Awake.
            if (!o->mIsTemplate) c.OnDestroy();
        }
    }
    for (GameObject* o : tree) {
        for (auto& c : o->mComponents) {
            // Ids are released before any memory is freed, so a Weak reference already answers
            // null by the time its target goes.
            ObjectId::Release(c->mId);
            UnregisterComponent(*c);
        }
        ObjectId::Release(o->mId);
    }
    // Takes the top object out of its surviving parent's child list, which would otherwise keep a
    // pointer to freed memory.
    object.mTransform.AttachTo(nullptr);
    // Free children before parents; a child's transform points at its parent.
    for (size_t i = tree.size(); i-- > 0;) {
        GameObject* o = tree[i];
        o->mTransform.mChildren.Clear();
        o->mTransform.mParent = nullptr;
        PM_ASSERT(mObjects[static_cast<size_t>(o->mWorldIndex)].get() == o);
        // Leaves a null slot, so the mWorldIndex of the other objects stays right until
        // CompactLists renumbers them.
        mObjects[static_cast<size_t>(o->mWorldIndex)].reset();
        ++mObjectHoles;
    }
}

// Follows the same order as for an object: off, OnDisable, routines, OnDestroy, out of the lists,
// freed. `component` must not be touched after EraseComponent.
void World::DestroyNow(Component& component) {
    if (component.mDestroyed && !component.mId.IsAlive()) return;
    GameObject& o = *component.mOwner;
    if (o.mDying) return;  // goes with its object
    if (component.mLiveEnabled) {
        component.mLiveEnabled = false;
        o.MirrorComponent(component);
        SyncRunning(component);
        component.OnDisable();
    }
    if (mRoutines->RunningCount() > 0) mRoutines->StopAllOf(component);
    if (!component.mDestroyed) {
        component.mDestroyed = true;
        if (!o.mIsTemplate) component.OnDestroy();
    }
    UnregisterComponent(component);
    o.EraseComponent(component);  // deletes it
}

// Closes the holes in place and keeps the order. [A, null, B] becomes [A, B], with B's index going
// from 2 to 1 and its running flag moving along. `out` does not pass `i`, so no entry is
// overwritten before it is read. It must not run during ForEachRunning, which holds noted indices.
void World::CompactLists() {
    [[maybe_unused]] size_t removed = 0;
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = mPhaseLists[static_cast<size_t>(p)];
        auto& running = mPhaseRunning[static_cast<size_t>(p)];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->mPhaseIndex[p] = static_cast<int>(out);
            running.Set(out, running.Get(i));
            list[out++] = c;
        }
        removed += list.size() - out;
        list.resize(out);
        running.Shrink(out);
    }
    PM_ASSERT(removed == mComponentHoles);  // every removal was counted, and only once
    mComponentHoles = 0;
    if (mObjectHoles > 0) {
        size_t n = 0;
        for (size_t i = 0; i < mObjects.size(); ++i) {
            if (!mObjects[i]) continue;
            // Objects keep their creation order, which the destructor needs to destroy newest
            // first.
            mObjects[i]->mWorldIndex = static_cast<int>(n);
            if (n != i) mObjects[n] = std::move(mObjects[i]);
            ++n;
        }
        mObjects.resize(n);
        mObjectHoles = 0;
    }
}

// --- Queries ----------------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    // Linear search in creation order: of several objects with the same name the oldest wins.
    // Inactive objects are not found.
    for (const auto& o : mObjects) {
        if (o && !o->mIsTemplate && !o->mDestroyed && o->mActiveInHierarchy && o->mName == name) return o.get();
    }
    return nullptr;
}

int World::ObjectCount() const {
    int n = 0;
    // Holes make mObjects.size() too large, so entries are counted. Inactive objects, and those
    // marked but not yet flushed, are included.
    for (const auto& o : mObjects) n += (o && !o->mIsTemplate) ? 1 : 0;
    return n;
}

// --- Validation -----------------------------------------------------------------------------

void World::Validate() const {
#if defined(PIXELMAW_ASSERTS)
    // Objects: each knows its place in the list; the removed ones are the counted holes.
    size_t objectHoles = 0, withParent = 0, childEntries = 0;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        const GameObject* o = mObjects[i].get();
        if (!o) {
            ++objectHoles;
            continue;
        }
        PM_ASSERT(o->mWorldIndex == static_cast<int>(i));
        PM_ASSERT(&o->GetWorld() == this);
        PM_ASSERT(o->mId.IsAlive());
        PM_ASSERT(!o->mDying);  // dying objects leave the list within their destruction
        const Transform* parent = o->mTransform.Parent();
        if (parent) {
            ++withParent;
            PM_ASSERT(parent->Object().mIsTemplate == o->mIsTemplate);
            PM_ASSERT(!o->mActiveInHierarchy || parent->Object().mActiveInHierarchy);
        }
        // With every child pointing back and the counts equal, each object is in exactly its
        // parent's list.
        // A dirty node, and one that marked its children, has only dirty children.
        const Transform& t = o->mTransform;
        for (const Transform* child : t.Children()) {
            PM_ASSERT(child->Parent() == &t);
            PM_ASSERT(!(t.mDirty || t.mChildrenDirty) || child->mDirty);
        }
        childEntries += o->mTransform.Children().size();
        PM_ASSERT(o->mComponentCount == o->mComponents.size());
        // Hot slots beyond the component count must be empty, so none is left pointing at a
        // removed component.
        for (size_t k = o->mComponents.size(); k < GameObject::kHotComponents; ++k) PM_ASSERT(!o->mHotComponents[k]);
        PM_ASSERT(!o->mIsTemplate || !o->mActiveInHierarchy);  // templates never run
        PM_ASSERT(!o->mActiveInHierarchy || o->mActiveSelf);
        // Components: in exactly the lists of the hooks they declare, pointing back at their entry,
        // and mirrored exactly in their object's masks.
        for (size_t k = 0; k < o->mComponents.size(); ++k) {
            const Component* c = o->mComponents[k].get();
            PM_ASSERT(c->mOwner == o);
            // The stored slot saturates at 0xff: component 300 holds 255, which then means "255 or
            // later".
            PM_ASSERT(c->mOwnerSlot == (k < 0xff ? k : 0xff));
            PM_ASSERT(o->ComponentAt(k) == c);
            // The masks cover just the first kMirroredComponents. A mismatch here points to a flag
            // changed without a MirrorComponent call after it.
            if (k < GameObject::kMirroredComponents) {
                const uint32_t bit = 1u << k;
                PM_ASSERT(((o->mEnabledMask & bit) != 0) == c->mEnabled);
                PM_ASSERT(((o->mLiveMask & bit) != 0) == c->mLiveEnabled);
                PM_ASSERT(((o->mAwokenMask & bit) != 0) == c->mAwoken);
                PM_ASSERT(((o->mRoutineMask & bit) != 0) == (c->mRoutineCount != 0));
            }
            PM_ASSERT(c->mDestroyed || c->mId.IsAlive());
            PM_ASSERT(!c->mLiveEnabled || (c->mEnabled && o->mActiveInHierarchy));
            const uint8_t phases = c->DeclaredPhases();
            for (int p = 0; p < kPhaseCount; ++p) {
                const int index = c->mPhaseIndex[p];
                if (!(phases & (1u << p))) {
                    PM_ASSERT(index < 0);
                    continue;
                }
                if (index < 0) continue;  // unregistered: a destroyed component on its way out
                const auto& list = mPhaseLists[static_cast<size_t>(p)];
                PM_ASSERT(static_cast<size_t>(index) < list.size());
                PM_ASSERT(list[static_cast<size_t>(index)] == c);
            }
        }
    }
    PM_ASSERT(objectHoles == mObjectHoles);
    PM_ASSERT(withParent == childEntries);
    // Per-frame lists: same length as their flags, entries point back, flags mirror the state.
    size_t componentHoles = 0;
    for (int p = 0; p < kPhaseCount; ++p) {
        const auto& list = mPhaseLists[static_cast<size_t>(p)];
        const auto& running = mPhaseRunning[static_cast<size_t>(p)];
        PM_ASSERT(list.size() == running.Size());
        for (size_t i = 0; i < list.size(); ++i) {
            const Component* c = list[i];
            if (!c) {
                ++componentHoles;
                PM_ASSERT(!running.Get(i));
                continue;
            }
            PM_ASSERT(c->mPhaseIndex[p] == static_cast<int>(i));
            PM_ASSERT(c->mOwner && &c->mOwner->GetWorld() == this);
            // Same rule as in SyncRunning; a difference means some state changed without that
            // call.
            const bool expected = c->mLiveEnabled && c->mStarted && !QuietIn(*c, p);
            PM_ASSERT(running.Get(i) == expected);
        }
    }
    PM_ASSERT(componentHoles == mComponentHoles);
    mPhysics->Validate();
#endif
}

}  // namespace pm
