// Component: the base of everything attached to a scene object.
//
// A component is added with GameObject::AddComponent<T>() and lives until it or its object is
// destroyed. The world calls its lifecycle hooks:
//   Awake       once, when the component first becomes active in the hierarchy
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first FixedUpdate/Update
//   FixedUpdate every fixed physics step (before Update)
//   Update      every frame
//   LateUpdate  every frame, after routines and tweens
//   OnDisable   each time it stops being active and enabled (also before destruction)
//   OnDestroy   once, when it is destroyed
// Components of templates (prefabs) get none of these: templates only serve as originals.
//
// Every concrete component declares PM_COMPONENT(Type) so that templates can be copied;
// a component that holds references into its own object tree overrides RemapReferences so
// the copy points into the copy (see CloneMap).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/world/object_id.h"
#include "platform/world/routine.h"

namespace pm {

class GameObject;
class Transform;
class World;
class Collider;
class CloneMap;

class Component {
public:
    Component() : mId(ObjectId::Create()) {}
    Component(const Component& other)
        : mId(ObjectId::Create()),
          mEnabled(other.mEnabled),
          mUpdateQuiet(other.mUpdateQuiet),
          mLateUpdateQuiet(other.mLateUpdateQuiet) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    ObjectId Id() const { return mId; }
    GameObject& Object() const { return *mOwner; }
    // Kept at hand: these are on every hot path.
    Transform& GetTransform() const { return *mTransform; }
    World& GetWorld() const { return *mWorld; }

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;  // inline, in game_object.h
    // Skipped in Update / LateUpdate until it wakes (see SetUpdateQuiet, SetLateUpdateQuiet).
    bool IsUpdateQuiet() const { return mUpdateQuiet; }
    bool IsLateUpdateQuiet() const { return mLateUpdateQuiet; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines owned by this component (see routine.h).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Copy for template instantiation; written by PM_COMPONENT.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual std::string_view TypeName() const = 0;
    // Called on a fresh copy once its whole tree exists: point references into the copy.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Which per-frame hooks the concrete type overrides (bits of kPhase*); written by
    // PM_COMPONENT so the world calls only those and skips the rest without touching them.
    static constexpr uint8_t kPhaseFixedUpdate = 1, kPhaseUpdate = 2, kPhaseLateUpdate = 4;
    virtual uint8_t DeclaredPhases() const = 0;
    // True when the concrete type overrides OnTriggerEnter or OnTriggerExit; written by
    // PM_COMPONENT so contacts go only to the components that listen.
    virtual bool DeclaresTriggerHandlers() const = 0;
    // One address per concrete type (written by PM_COMPONENT): lets the owner find a
    // component of a final type by comparing keys it keeps, without touching the others.
    virtual const void* TypeKey() const = 0;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts, delivered during the fixed step to every component of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // A component with nothing to do in LateUpdate for a while (a trail that is off and empty)
    // says so, and the world skips it without touching it until it wakes. It keeps its place in
    // the LateUpdate order. Takes effect at once, also in the middle of a frame. Default: awake.
    void SetLateUpdateQuiet(bool quiet);
    // The same for Update: a component whose Update only feeds the picture goes quiet in a world
    // that is never drawn.
    void SetUpdateQuiet(bool quiet);

private:
    friend class GameObject;
    friend class World;
    friend class PhysicsScene;
    friend class RoutineScheduler;

    void SetOwner(GameObject& owner);

    ObjectId mId;
    GameObject* mOwner = nullptr;
    Transform* mTransform = nullptr;  // the owner's
    World* mWorld = nullptr;          // the owner's
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLiveEnabled = false;          // last reported OnEnable/OnDisable state
    bool mDestroyed = false;            // destruction is pending or done
    bool mUpdateQuiet = false;          // see SetUpdateQuiet
    bool mLateUpdateQuiet = false;      // see SetLateUpdateQuiet
    uint8_t mOwnerSlot = 0xff;          // index in the owner's list (0xff past 254); kept by the owner
    int mPhaseIndex[3] = {-1, -1, -1};  // slot in the world's fixed / update / late lists
    int mRoutineCount = 0;              // its routines not yet ended (kept by the RoutineScheduler)
};

// A hook is overridden when the nearest declaration of it is not Component's own.
#define PM_COMPONENT(Type)                                                                                         \
public:                                                                                                            \
    std::unique_ptr<::pm::Component> Clone() const override { return std::make_unique<Type>(*this); }              \
    std::string_view TypeName() const override { return #Type; }                                                   \
    uint8_t DeclaredPhases() const override {                                                                      \
        using Base = void (::pm::Component::*)();                                                                  \
        return static_cast<uint8_t>((std::is_same_v<decltype(&Type::FixedUpdate), Base> ? 0 : kPhaseFixedUpdate) | \
                                    (std::is_same_v<decltype(&Type::Update), Base> ? 0 : kPhaseUpdate) |           \
                                    (std::is_same_v<decltype(&Type::LateUpdate), Base> ? 0 : kPhaseLateUpdate));   \
    }                                                                                                              \
    bool DeclaresTriggerHandlers() const override {                                                                \
        using Handler = void (::pm::Component::*)(::pm::Collider&);                                                \
        return !std::is_same_v<decltype(&Type::OnTriggerEnter), Handler> ||                                        \
               !std::is_same_v<decltype(&Type::OnTriggerExit), Handler>;                                           \
    }                                                                                                              \
    static const void* StaticTypeKey() {                                                                           \
        static const char key = 0;                                                                                 \
        return &key;                                                                                               \
    }                                                                                                              \
    const void* TypeKey() const override { return StaticTypeKey(); }                                               \
                                                                                                                   \
private:

}  // namespace pm
