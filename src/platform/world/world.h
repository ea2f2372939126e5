// World: the scene. It owns every scene object and drives a frame with one call:
//
//   world.Step(secondsSinceLastFrame);   // once per frame, from every host
//
// Order inside a frame:
//   1. pending Start calls
//   2. fixed steps: FixedUpdate, then the trigger pass (enter / exit contacts), as many steps as
//      the scaled time owes, capped by Time::maximumDeltaTime so a slow frame cannot spiral
//   3. Update
//   4. routines, then tweens and delayed calls
//   5. LateUpdate
//   6. end-of-frame destruction
// The renderer draws after Step returns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "platform/world/routine.h"
#include "platform/world/services.h"

namespace pm {

class PhysicsScene;
class RoutineScheduler;
class TweenManager;

// Clock of a world. Seconds throughout.
struct Time {
    float timeScale = 1.0f;                // global; 0 pauses everything driven by game time
    float fixedDeltaTime = 1.0f / 60.0f;   // length of one physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // cap of one frame's game time

    float deltaTime = 0;          // this frame, scaled and capped (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;  // this frame, real
    double time = 0;              // game time since start (scaled)
    double unscaledTime = 0;      // real time since start
    double fixedTime = 0;         // game time of the fixed steps done
    int64_t frameCount = 0;       // frames stepped so far (the current frame's number during Step)
    bool inFixedStep = false;

    // Time since start in real seconds (what a device's wall clock would have counted).
    double RealtimeSinceStartup() const { return unscaledTime; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame; `realSeconds` is the time since the previous frame.
    void Step(float realSeconds);

    Time& GetTime() { return mTime; }
    const Time& GetTime() const { return mTime; }
    PhysicsScene& Physics() { return *mPhysics; }
    TweenManager& Tweens() { return *mTweens; }
    RoutineScheduler& Routines() { return *mRoutines; }
    // The host's services (store, input, sound, ...); see services.h.
    Services& GetServices() { return mServices; }

    // A new, active root object.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new template (prefab) root: inactive for the game, never updated, only copied.
    GameObject& CreateTemplate(std::string name);

    // Copies `original` (a template or a live object) with its whole tree, under `parent`
    // (null = scene root) at a world pose. The copy carries exactly the original's name.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& originalComponent, Vec3 position, Quat rotation, Transform* parent = nullptr) {
        GameObject& copy = Instantiate(originalComponent.Object(), position, rotation, parent);
        return *copy.GetComponent<T>();
    }

    // Destruction at the end of the current frame (the object keeps working until then).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destruction at once. Do not use the object afterwards.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Destroys `object` after `seconds` of game time.
    void Destroy(GameObject& object, float seconds);

    // Runs `action(component)` at the end of the current frame, just before the frame's
    // destructions, unless the component is destroyed by then. For work that must wait the way
    // Destroy waits (parking a pooled object: it keeps working until the frame ends). Allocates
    // nothing once the queue has grown to the busiest frame.
    using EndOfFrameAction = void (*)(Component&);
    void AtEndOfFrame(Component& component, EndOfFrameAction action);

    // Work that steps many components of one kind from their own contiguous table, run each
    // frame just before the LateUpdate walk (the components it steps stay quiet in the walk).
    // Adding a pass twice keeps one; passes run in the order they were first added.
    using LatePass = void (*)(World&);
    void AddLatePass(LatePass pass);

    // Scene queries over live (non-template) objects, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : mObjects) {
            if (!o || o->mIsTemplate || o->mDestroyed) continue;
            if (!includeInactive && !o->mActiveInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every component of type T on live (non-template) objects, inactive ones included when
    // asked, in creation order, appended to `out`. A query for tools and tests: it walks every
    // object of the scene.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : mObjects) {
            if (!o || o->mIsTemplate || o->mDestroyed) continue;
            if (!includeInactive && !o->mActiveInHierarchy) continue;
            for (const auto& c : o->Components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyed) out.push_back(t);
            }
        }
    }
    GameObject* Find(std::string_view name) const;
    int ObjectCount() const;

    // Checks the whole structure with PM_ASSERT: the object list and its back-links, every
    // component's place in the per-frame lists and its running flag, the hole counts, the
    // transform tree, and the physics scene. Runs after every Step in builds with assertions
    // (debug, asan); does nothing in release.
    void Validate() const;

private:
    friend class GameObject;
    friend class Component;

    // Per-frame lists: only components that override the hook are in its list.
    enum class Phase { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
    static constexpr int kPhaseCount = 3;

    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    void ActivateComponent(Component& c);    // Awake / OnEnable as the state requires
    void DeactivateComponent(Component& c);  // OnDisable, stops routines
    void RefreshComponentState(Component& c);
    // Mirrors "live and started, and not quiet in that phase" into mPhaseRunning.
    void SyncRunning(const Component& c);
    // Whether `c` sits out phase `p` while staying listed there (see SetUpdateQuiet).
    static bool QuietIn(const Component& c, int p);
    void RunStarts();
    void RunFixedSteps();
    template <class Fn>
    void ForEachRunning(Phase phase, Fn fn);
    void RunTimedDestroys(float scaledSeconds);
    void FlushDestroyed();
    void RunEndOfFrameActions();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void CompactLists();
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                         std::vector<Component*>& created);
    void WakeCopy(GameObject& copy, const CloneMap& map, const std::vector<Component*>& created);

    struct PendingStart {
        Component* component;
        ObjectId id;
    };
    struct PendingObject {
        GameObject* object;
        ObjectId id;
    };
    struct PendingComponent {
        Component* component;
        ObjectId id;
    };
    struct TimedDestroy {
        GameObject* object;
        ObjectId id;
        float remaining;  // game seconds
    };

    Time mTime;
    Services mServices;
    double mFixedAccumulator = 0;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::array<std::vector<Component*>, 3> mPhaseLists;  // creation order; null = removed
    // One bit per list entry, 64 entries a word.
    class EntryBits {
    public:
        size_t Size() const { return mSize; }
        bool Get(size_t i) const { return (mWords[i >> 6] >> (i & 63)) & 1u; }
        void Set(size_t i, bool on) {
            const uint64_t bit = uint64_t{1} << (i & 63);
            const uint64_t word = on ? (mWords[i >> 6] | bit) : (mWords[i >> 6] & ~bit);
            mEdits += word != mWords[i >> 6];
            mWords[i >> 6] = word;
        }
        void PushBack(bool on) {
            if ((mSize & 63) == 0) mWords.push_back(0);
            Set(mSize++, on);
        }
        void Shrink(size_t size);  // drops the entries from `size` on
        void Reserve(size_t size) { mWords.reserve((size + 63) / 64); }
        size_t WordCount() const { return mWords.size(); }
        uint64_t Word(size_t w) const { return mWords[w]; }
        // Counts the changes to any bit (and every shrink): equal counts mean equal bits.
        uint64_t Edits() const { return mEdits; }

    private:
        std::vector<uint64_t> mWords;  // bits past mSize are 0
        size_t mSize = 0;
        uint64_t mEdits = 0;
    };
    // Per list entry: set while the component is live-enabled and started. The walk reads these
    // bits and touches only the components that run (thousands of idle trails stay cold, and
    // the walk passes 64 of them a word).
    std::array<EntryBits, 3> mPhaseRunning;
    std::vector<uint32_t> mRunningAhead;  // scratch of ForEachRunning: entries running at its start
    // Removed entries not yet compacted away. Walks skip them, so compaction waits until they
    // are a fair share of the lists instead of rewriting thousands of entries every frame.
    size_t mComponentHoles = 0;
    size_t mObjectHoles = 0;
    std::vector<PendingStart> mPendingStart;
    std::vector<PendingStart> mStarting;
    std::vector<PendingObject> mPendingObjectDestroy;
    std::vector<PendingComponent> mPendingComponentDestroy;
    std::vector<TimedDestroy> mTimedDestroy;
    struct EndOfFrame {
        Component* component;
        ObjectId id;
        EndOfFrameAction action;
    };
    std::vector<EndOfFrame> mEndOfFrame;
    std::vector<EndOfFrame> mEndOfFrameRunning;  // swapped with mEndOfFrame while it runs
    std::vector<LatePass> mLatePasses;
    std::unique_ptr<PhysicsScene> mPhysics;
    std::unique_ptr<TweenManager> mTweens;
    std::unique_ptr<RoutineScheduler> mRoutines;
};

}  // namespace pm
