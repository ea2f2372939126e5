#include "platform/world/game_object.h"

#include <deque>

#include "platform/base/assert.h"
#include "platform/base/prefetch.h"
#include "platform/world/routine_scheduler.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// Names by id; a deque keeps references stable as names are added.
struct NameTable {
    std::deque<std::string> names;
    int Find(std::string_view name) const {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i);
        }
        return -1;
    }
};

NameTable& Tags() {
    static NameTable table{{"Untagged"}};
    return table;
}

NameTable& Layers() {
    static NameTable table{{"Default"}};
    return table;
}

}  // namespace

TagId TagFromName(std::string_view name) {
    if (name.empty()) return 0;
    NameTable& t = Tags();
    int found = t.Find(name);
    if (found >= 0) return static_cast<TagId>(found);
    t.names.emplace_back(name);
    return static_cast<TagId>(t.names.size() - 1);
}

const std::string& TagName(TagId tag) { return Tags().names.at(tag); }

int LayerFromName(std::string_view name) {
    NameTable& t = Layers();
    int found = t.Find(name);
    if (found >= 0) return found;
    if (t.names.size() >= 32) return 0;  // out of layers: fall back to Default
    t.names.emplace_back(name);
    return static_cast<int>(t.names.size() - 1);
}

const std::string& LayerName(int layer) { return Layers().names.at(static_cast<size_t>(layer)); }

// --- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name)
    : mWorld(&world), mId(ObjectId::Create()), mName(std::move(name)), mTransform(*this) {}

GameObject::~GameObject() { ObjectId::Release(mId); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.SetOwner(*this);
    PushComponent(std::move(component));
    if (!mIsTemplate) {
        mWorld->RegisterComponent(c);
        mWorld->RefreshComponentState(c);
    }
}

namespace {

uint8_t OwnerSlotOf(size_t index) { return index < 0xff ? static_cast<uint8_t>(index) : uint8_t{0xff}; }

}  // namespace

void GameObject::PushComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.mOwnerSlot = OwnerSlotOf(mComponents.size());
    const bool listens = c.DeclaresTriggerHandlers();
    mComponentKeys.push_back({c.TypeKey(), listens});
    if (mComponents.size() < kHotComponents) mHotComponents[mComponents.size()] = &c;
    mComponents.push_back(std::move(component));
    mComponentCount = static_cast<uint32_t>(mComponents.size());
    PM_ASSERT(mTriggerListeners < UINT8_MAX);
    mTriggerListeners = static_cast<uint8_t>(mTriggerListeners + listens);
    ++mComponentEdits;
    MirrorComponent(c);
}

void GameObject::EraseComponent(const Component& component) {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        if (mComponents[i].get() != &component) continue;
        // Out of both lists first, so the lists agree while its destructor runs.
        std::unique_ptr<Component> dying = std::move(mComponents[i]);
        mTriggerListeners = static_cast<uint8_t>(mTriggerListeners - mComponentKeys[i].triggerHandlers);
        ++mComponentEdits;
        mComponents.erase(mComponents.begin() + static_cast<std::ptrdiff_t>(i));
        mComponentKeys.erase(mComponentKeys.begin() + static_cast<std::ptrdiff_t>(i));
        mComponentCount = static_cast<uint32_t>(mComponents.size());
        for (size_t k = 0; k < kHotComponents; ++k)
            mHotComponents[k] = k < mComponents.size() ? mComponents[k].get() : nullptr;
        dying->mOwnerSlot = 0xff;
        RemirrorAll();
        return;
    }
}

void GameObject::RemirrorAll() {
    mEnabledMask = mLiveMask = mAwokenMask = mRoutineMask = 0;
    for (size_t i = 0; i < mComponents.size(); ++i) {
        mComponents[i]->mOwnerSlot = OwnerSlotOf(i);
        MirrorComponent(*mComponents[i]);
    }
}

bool GameObject::NeedsRefresh(size_t index) const {
    if (index >= kMirroredComponents) return true;
    const unsigned bit = 1u << index;
    // World::RefreshComponentState wakes a component once its object is active, switches it
    // live when it is enabled and its object active (off otherwise), and stops its routines
    // while its object is inactive. A destroyed component is left as it is; visiting it is
    // harmless, so the masks need not know about destruction.
    if (mActiveInHierarchy) return (~mAwokenMask & bit) != 0 || ((mEnabledMask ^ mLiveMask) & bit) != 0;
    return ((mLiveMask | mRoutineMask) & bit) != 0;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::PrefetchComponents(bool liveOnly) const {
    const size_t n = mComponentCount < kHotComponents ? mComponentCount : kHotComponents;
    for (size_t i = 0; i < n; ++i) {
        if (!liveOnly || ((mLiveMask >> i) & 1u) != 0) PrefetchRead(mHotComponents[i]);
    }
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = mTransform.Parent();
    RefreshActiveUnder(!parent || parent->Object().mActiveInHierarchy);
}

void GameObject::RefreshActiveUnder(bool parentActive) {
    if (mIsTemplate) {
        mActiveInHierarchy = false;
        return;
    }
    bool now = mActiveSelf && parentActive;
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    // Only components whose state moves are visited (see the masks). Pooled cubes switch on and
    // off cold: ask for those all at once rather than waiting for each in turn.
    for (size_t i = 0; i < mComponentCount; ++i) {
        if (NeedsRefresh(i)) PrefetchRead(ComponentAt(i));
    }
    // The masks are read again for each component: a callback of an earlier one may have
    // switched it (or this object) already, and the count too: it may have added one.
    auto refreshComponents = [this] {
        for (size_t i = 0; i < mComponentCount; ++i) {
            if (NeedsRefresh(i)) mWorld->RefreshComponentState(*ComponentAt(i));
        }
    };
    // The count and this object's flag are read again each turn: a callback may add or remove
    // a child, or switch this object. Each child is one of ours, so its parent's flag is ours.
    auto refreshChildren = [this] {
        for (size_t i = 0; i < mChildCount; ++i) {
            mTransform.Children()[i]->Object().RefreshActiveUnder(mActiveInHierarchy);
        }
    };
    // Children first on the way down, so a disabled child is off before its parent's
    // components hear of it; on the way up parents come first.
    if (now) {
        refreshComponents();
        refreshChildren();
    } else {
        refreshChildren();
        refreshComponents();
    }
}

// --- Component --------------------------------------------------------------------------------

Component::~Component() { ObjectId::Release(mId); }

void Component::SetOwner(GameObject& owner) {
    mOwner = &owner;
    mTransform = &owner.GetTransform();
    mWorld = &owner.GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    if (!mOwner) return;
    mOwner->MirrorComponent(*this);
    if (!mOwner->IsTemplate()) mOwner->GetWorld().RefreshComponentState(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // Like a switched-off device, an inactive object runs no routines.
    if (!IsActiveAndEnabled()) return {};
    World& world = GetWorld();
    return world.Routines().Start(*this, std::move(routine), world.GetTime().frameCount);
}

void Component::StopRoutine(RoutineId id) {
    if (mOwner) GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (mOwner) GetWorld().Routines().StopAllOf(*this);
}

}  // namespace pm
