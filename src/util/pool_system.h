// Object pools: reuse scene objects instead of destroying and re-creating them.
//
// One pool per kind of object, and the kind is simply the object's name. A pooled object is
// either in use (active, in no pool) or parked (inactive, at the scene root, in its kind's set).
//
//   Popup* popup = PoolSystem::InstantiniatePool(popupTemplate, holePosition, Quat::Identity(), nullptr);
//   ...
//   PoolSystem::DestroyPool(popup);  // how users discard a pooled object
//
// The registry is static and lives as long as the program; ClearPools is the only way to forget
// it. Once warmed up, taking and parking allocate nothing: the sets are intrusive lists threaded
// through the objects themselves. Main thread only.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/component.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

class PoolSet;

// Anything that can be pooled. Implementations are components; when one is destroyed it removes
// itself from its pool in Component::OnDestroy by calling PoolSystem::RemoveOnPool(this).
// (The destructor unlinks too, as a safety net, so a freed object is never handed out.)
class IPoolObject {
public:
    virtual ~IPoolObject();

    // The scene object that carries this component.
    virtual GameObject& PooledGameObject() const = 0;
    // Called when the object is taken out of its pool, before it is placed and activated.
    virtual void ResetObject() = 0;
    // Called right after ResetObject with the template the object is taken for: templates of one
    // kind share their components but may differ in their values (a ring's speed, say), so an
    // object that changes its content at run time copies the template's values back here.
    virtual void ResetFromOriginal(const IPoolObject& original) { (void)original; }
    // Start loading (cache hints only) what taking this object out of its pool will touch of it
    // past its carrier; called while the object parked before it is being taken.
    virtual void PrefetchParked() const {}

protected:
    IPoolObject() = default;
    // A copy (a new instance of a template) starts outside every pool.
    IPoolObject(const IPoolObject&) {}
    IPoolObject& operator=(const IPoolObject&) { return *this; }

private:
    friend class PoolSet;
    friend class PoolSystem;
    PoolSet* mParkedIn = nullptr;
    IPoolObject* mPrevParked = nullptr;
    IPoolObject* mNextParked = nullptr;
    const GameObject* mParkedCarrier = nullptr;  // PooledGameObject() when parked; a cache hint only
};

// The parked objects of one kind, in the order they were parked. An object is in it at most once.
class PoolSet {
public:
    class Iterator {
    public:
        explicit Iterator(IPoolObject* at) : mAt(at) {}
        IPoolObject* operator*() const { return mAt; }
        Iterator& operator++() {
            mAt = mAt->mNextParked;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        IPoolObject* mAt;
    };

    PoolSet() = default;
    ~PoolSet() { Clear(); }
    PoolSet(const PoolSet&) = delete;
    PoolSet& operator=(const PoolSet&) = delete;

    int Count() const { return mCount; }
    bool Empty() const { return mCount == 0; }
    bool Contains(const IPoolObject* object) const { return object && object->mParkedIn == this; }
    // The object parked longest ago, or null.
    IPoolObject* First() const { return mFirst; }
    Iterator begin() const { return Iterator{mFirst}; }
    Iterator end() const { return Iterator{nullptr}; }

private:
    friend class PoolSystem;
    friend class IPoolObject;

    // Appends; an object already here keeps its place, one parked elsewhere moves here.
    void Add(IPoolObject* object);
    // Takes the object out of whichever set holds it; no-op when it is in none.
    static void Unlink(IPoolObject* object);
    // Forgets every object (they stay alive, in no set).
    void Clear();

    IPoolObject* mFirst = nullptr;
    IPoolObject* mLast = nullptr;
    int mCount = 0;
};

// One pool: its key and its parked objects.
class PoolClass {
public:
    explicit PoolClass(std::string type) : mType(std::move(type)) {}
    PoolClass(const PoolClass&) = delete;
    PoolClass& operator=(const PoolClass&) = delete;

    // The key, equal to the name of every object in the pool.
    const std::string& Type() const { return mType; }
    const std::string& TypePool() const { return mType; }
    const PoolSet& Pools() const { return mPools; }

private:
    friend class PoolSystem;
    std::string mType;
    PoolSet mPools;
};

class PoolSystem {
public:
    // A T placed at world `position` / `rotation` under `parent` (null = scene root): a parked
    // object of the template's kind (the one parked longest ago, reset and reactivated), or else
    // a new copy of the template, named exactly like it. `templ` is an original that is not in
    // use itself. Returns null, with an error line, when the parked object is not a T (two
    // templates share a name but not their components).
    template <class T>
    requires std::derived_from<T, Component> && std::derived_from<T, IPoolObject>
    static T* InstantiniatePool(T* templ, Vec3 position, Quat rotation, Transform* parent);
    // At the origin, with no rotation.
    template <class T>
    requires std::derived_from<T, Component> && std::derived_from<T, IPoolObject>
    static T* InstantiniatePool(T* templ, Transform* parent) {
        return InstantiniatePool(templ, Vec3::Zero(), Quat::Identity(), parent);
    }
    // At the origin, with no rotation, at the scene root.
    template <class T>
    requires std::derived_from<T, Component> && std::derived_from<T, IPoolObject>
    static T* InstantiniatePool(T* templ) { return InstantiniatePool(templ, Vec3::Zero(), Quat::Identity(), nullptr); }

    // Sets the world pose, then attaches to `parent` (null = scene root) keeping that pose.
    static void ObjectSetValues(Transform& transform, Vec3 position, Quat rotation, Transform* parent);

    // Parks an object: into the set of its kind (once), detached to the scene root keeping its
    // world pose, deactivated. Objects already being destroyed are left alone.
    static void DestroyPool(IPoolObject* object);
    // Takes the object out of its set (when it is destroyed); no-op when it is not parked.
    static void RemoveOnPool(IPoolObject* object);
    // The parked objects of that object's kind.
    static const PoolSet& GetAllPool(IPoolObject* object);
    // The kind of the object: its pool's key, which is its name.
    static const std::string& GetPoolType(IPoolObject* object);

    // The pool with exactly this key (case-sensitive, first in creation order); a new empty pool
    // is appended when there is none. Never fails.
    static PoolClass& FindPoolClass(std::string_view type);
    // Forgets every pool; parked objects stay alive, inactive, in no pool.
    static void ClearPools();

    // The pools in creation order.
    static int PoolClassCount();
    static PoolClass& PoolClassAt(int index);

private:
    // First parked object that may be handed out for `world`, still in its set; null when none.
    static IPoolObject* FirstUsable(PoolClass& pool, const World& world);
    // Out of the set, reset (from `original`), placed and activated.
    static void Reactivate(IPoolObject& object, const IPoolObject& original, Vec3 position, Quat rotation,
                           Transform* parent);
    static void ReportWrongType(const PoolClass& pool, const IPoolObject& parked, const Component& templ);
};

template <class T>
requires std::derived_from<T, Component> && std::derived_from<T, IPoolObject> T* PoolSystem::InstantiniatePool(
    T* templ, Vec3 position, Quat rotation, Transform* parent) {
    if (!templ) return nullptr;
    GameObject& original = templ->Object();
    PoolClass& pool = FindPoolClass(original.Name());
    if (IPoolObject* parked = FirstUsable(pool, original.GetWorld())) {
        // Almost always exactly a T: compare the dynamic type before paying for a full cast.
        T* typed = typeid(*parked) == typeid(T) ? static_cast<T*>(parked) : dynamic_cast<T*>(parked);
        if (!typed) {
            ReportWrongType(pool, *parked, *templ);
            return nullptr;  // the parked object stays parked
        }
        Reactivate(*parked, *templ, position, rotation, parent);
        return typed;
    }
    GameObject& copy = original.GetWorld().Instantiate(original, position, rotation, parent);
    return copy.GetComponent<T>();
}

}  // namespace pm
