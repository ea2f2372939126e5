// GameObject: a named scene object with a tag, a layer, an active flag, one Transform and a
// list of components. Objects are made and owned by a World (World::CreateObject,
// World::Instantiate) and end with World::Destroy.
//
// Active flags: ActiveSelf() is the object's own switch; ActiveInHierarchy() is true when the
// object and every ancestor are switched on. Only components of objects active in the
// hierarchy are updated, receive trigger contacts and run routines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/assert.h"
#include "platform/world/component.h"
#include "platform/world/object_id.h"
#include "platform/world/transform.h"

namespace pm {

class World;

// Interned tag (small integer) so triggers and lookups compare numbers, not strings.
using TagId = uint16_t;
TagId TagFromName(std::string_view name);  // "" and "Untagged" are tag 0
const std::string& TagName(TagId tag);

// Render layers by name, up to 32 (for camera culling masks). "Default" is layer 0.
int LayerFromName(std::string_view name);
const std::string& LayerName(int layer);

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId Id() const { return mId; }
    World& GetWorld() const { return *mWorld; }
    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return TagName(mTag); }
    TagId TagValue() const { return mTag; }
    void SetTag(std::string_view tag) { SetTagValue(TagFromName(tag)); }
    // The interned form, for hot paths that change tags often (no name lookup).
    void SetTagValue(TagId tag) {
        if (tag == mTag) return;
        mTag = tag;
        mTransform.NotifyWatcher();  // physics caches the tag of its bodies
    }
    bool CompareTag(std::string_view tag) const { return Tag() == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) {
        mLayer = layer;
        ++sLayerChanges;
    }
    // Counts SetLayer calls over every object, so a cache of layers knows when to look again.
    static uint32_t LayerChanges() { return sLayerChanges; }

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    // Cache hint for an object about to be switched (a pooled one, taken or parked): start
    // loading the first line of each of its first components, all of them or only those live
    // now, so the switch does not wait for them one after another.
    void PrefetchComponents(bool liveOnly) const;

    // True for templates (prefabs) and everything under them: never updated, only copied.
    bool IsTemplate() const { return mIsTemplate; }
    // True once World::Destroy was called on it or an ancestor.
    bool IsDestroyed() const { return mDestroyed; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First component of type T (or derived) on this object, or null.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from T: compare the kept type keys, touch only a match.
            const void* key = T::StaticTypeKey();
            for (size_t i = 0; i < mComponentKeys.size(); ++i) {
                if (mComponentKeys[i].type != key || mComponents[i]->mDestroyed) continue;
                return static_cast<T*>(mComponents[i].get());
            }
            return nullptr;
        } else {
            for (const auto& c : mComponents) {
                if (c->mDestroyed) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
            return nullptr;
        }
    }

    // First T on this object or its descendants, depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy && !mIsTemplate) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : mTransform.Children()) {
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy && !mIsTemplate) return;
        for (const auto& c : mComponents) {
            if (c->mDestroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : mTransform.Children()) {
            child->Object().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    // Scratch for a walk over the hierarchy that marks what it has passed (the interface raycast
    // marks the way up from its targets): the walk picks a stamp no earlier walk used and
    // compares. Nothing else reads it; a new object carries 0.
    uint32_t WalkStamp() const { return mWalkStamp; }
    void SetWalkStamp(uint32_t stamp) const { mWalkStamp = stamp; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }
    // Components()[i]->TypeKey(), read from a list kept beside the components, so a search by
    // type touches no component that does not match.
    const void* ComponentTypeKey(size_t i) const { return mComponentKeys[i].type; }
    // Changes whenever a component is added to or removed from this object.
    uint32_t ComponentEdits() const { return mComponentEdits; }

private:
    friend class World;
    friend class Transform;
    friend class PhysicsScene;
    friend class RoutineScheduler;
    friend class Component;  // mirrors its flags here
    friend void SettleActiveFlags(GameObject&);

    void Attach(std::unique_ptr<Component> component);
    // Appends to the component list (and its keys) and removes from it; no lifecycle calls.
    void PushComponent(std::unique_ptr<Component> component);
    void EraseComponent(const Component& component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    // The same, told whether the parent is active in the hierarchy (true at the root): the child
    // walk knows, so a child need not read its parent link.
    void RefreshActiveUnder(bool parentActive);
    // Copies the component's enabled, live, awoken and has-routines flags into the masks below;
    // called wherever one of them changes (every switch of every component: inline and
    // branch-free).
    void MirrorComponent(const Component& c) {
        const unsigned index = c.mOwnerSlot;
        if (index >= kMirroredComponents) return;
        PM_ASSERT(mComponents[index].get() == &c);
        const unsigned keep = ~(1u << index);
        auto put = [index, keep](uint8_t& mask, bool on) {
            mask = static_cast<uint8_t>((mask & keep) | (static_cast<unsigned>(on) << index));
        };
        put(mEnabledMask, c.mEnabled);
        put(mLiveMask, c.mLiveEnabled);
        put(mAwokenMask, c.mAwoken);
        put(mRoutineMask, c.mRoutineCount != 0);
    }
    // False when refreshing component `index` at the object's present activity would change
    // nothing of it (read from the masks, so the component itself is not loaded).
    bool NeedsRefresh(size_t index) const;
    void RemirrorAll();  // after the list changed shape
    // Components()[index].get(), read from the object itself for the first few.
    Component* ComponentAt(size_t index) const {
        PM_ASSERT(index < mComponentCount);
        return index < kHotComponents ? mHotComponents[index] : mComponents[index].get();
    }

    static inline uint32_t sLayerChanges = 0;

    // Switching the object reads its first cache line: keep the flags and masks in it.
    World* mWorld;
    ObjectId mId;
    std::string mName;
    TagId mTag = 0;
    // Per-component flags of the first kMirroredComponents components, bit i for component i,
    // mirroring Component::mEnabled, mLiveEnabled, mAwoken and mRoutineCount != 0. Switching an
    // object on or off reads these and visits only the components whose state moves (a pooled
    // cube's idle trail and spent collider stay cold). Later components are always visited.
    static constexpr size_t kMirroredComponents = 8;
    uint8_t mEnabledMask = 0;
    uint8_t mLiveMask = 0;
    uint8_t mAwokenMask = 0;
    uint8_t mRoutineMask = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mIsTemplate = false;
    bool mDestroyed = false;
    bool mDying = false;  // destruction under way: callbacks are running
    // Components that declare trigger handlers: contacts skip an object with none without
    // reading its component list (most bodies are cubes that never listen).
    uint8_t mTriggerListeners = 0;
    int mLayer = 0;
    int mWorldIndex = -1;  // slot in the world's object list
    // Counts every change to the component list (wrapping), so a lookup remembered elsewhere
    // knows when to search again.
    uint32_t mComponentEdits = 0;
    // The first kHotComponents components' addresses and the list's length, kept in the room
    // before the transform: switching a pooled cube on or off reads its components from here
    // instead of from the list's own block and the far line that points at it, two cold loads
    // fewer per switch. Kept by PushComponent and EraseComponent; null past the end.
    static constexpr size_t kHotComponents = 6;
    Component* mHotComponents[kHotComponents] = {};
    uint32_t mComponentCount = 0;
    // mTransform.Children().size(), kept by Transform::AttachTo beside the component addresses:
    // switching a childless cube reads no child list (two lines of its transform).
    uint32_t mChildCount = 0;
    Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
    // Per component, kept beside the list so hot lookups read this object only.
    struct ComponentKey {
        const void* type;      // Component::TypeKey()
        bool triggerHandlers;  // Component::DeclaresTriggerHandlers()
    };
    std::vector<ComponentKey> mComponentKeys;
    mutable uint32_t mWalkStamp = 0;  // see WalkStamp(); off the first cache line on purpose
};

inline bool Component::IsActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mOwner && mOwner->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return mOwner->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return mOwner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace pm
