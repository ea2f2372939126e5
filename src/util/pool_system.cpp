#include "util/pool_system.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/base/prefetch.h"

namespace pm {

namespace {

// Kinds of pooled objects the game has (cubes, popups, effects, decorations), with room to spare.
constexpr size_t kExpectedPoolClasses = 32;

struct Registry {
    std::vector<std::unique_ptr<PoolClass>> pools;  // creation order
    PoolClass* lastFound = nullptr;                 // cubes come and go far more than the rest

    Registry() { pools.reserve(kExpectedPoolClasses); }
};

// Created empty on first use.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// --- IPoolObject / PoolSet ---------------------------------------------------------------------

IPoolObject::~IPoolObject() { PoolSet::Unlink(this); }

void PoolSet::Add(IPoolObject* object) {
    if (object->mParkedIn == this) return;
    Unlink(object);
    object->mParkedIn = this;
    object->mPrevParked = mLast;
    object->mNextParked = nullptr;
    PM_ASSERT((mLast == nullptr) == (mCount == 0));
    if (mLast) {
        PM_ASSERT(mLast->mNextParked == nullptr && mLast->mParkedIn == this);
        mLast->mNextParked = object;
    } else {
        mFirst = object;
    }
    mLast = object;
    ++mCount;
}

void PoolSet::Unlink(IPoolObject* object) {
    PoolSet* set = object->mParkedIn;
    if (!set) return;
    PM_ASSERT(set->mCount > 0);
    PM_ASSERT(object->mPrevParked ? object->mPrevParked->mNextParked == object : set->mFirst == object);
    PM_ASSERT(object->mNextParked ? object->mNextParked->mPrevParked == object : set->mLast == object);
    if (object->mPrevParked) {
        object->mPrevParked->mNextParked = object->mNextParked;
    } else {
        set->mFirst = object->mNextParked;
    }
    if (object->mNextParked) {
        object->mNextParked->mPrevParked = object->mPrevParked;
    } else {
        set->mLast = object->mPrevParked;
    }
    --set->mCount;
    object->mParkedIn = nullptr;
    object->mPrevParked = nullptr;
    object->mNextParked = nullptr;
}

void PoolSet::Clear() {
    while (mFirst) Unlink(mFirst);
    PM_ASSERT(mCount == 0 && !mLast);
}

// --- PoolSystem --------------------------------------------------------------------------------

void PoolSystem::ObjectSetValues(Transform& transform, Vec3 position, Quat rotation, Transform* parent) {
    transform.PlaceUnder(parent, position, rotation);
}

void PoolSystem::DestroyPool(IPoolObject* object) {
    if (!object) return;
    GameObject& carrier = object->PooledGameObject();
    if (carrier.IsDestroyed()) return;  // going anyway; it must not be handed out again
    if (carrier.IsTemplate()) {
        LogErrorF("PoolSystem: '%s' is a template, not an instance; templates are never parked",
                  carrier.Name().c_str());
        return;
    }
    // Its live components switch off at the end, after the re-parent: ask for them now.
    carrier.PrefetchComponents(true);
    object->mParkedCarrier = &carrier;
    FindPoolClass(carrier.Name()).mPools.Add(object);
    carrier.GetTransform().SetParent(nullptr, true);
    carrier.SetActive(false);
    PM_ASSERT(!carrier.ActiveSelf() && !carrier.GetTransform().Parent());  // parked: inactive, at the root
}

void PoolSystem::RemoveOnPool(IPoolObject* object) {
    if (object) PoolSet::Unlink(object);
}

const PoolSet& PoolSystem::GetAllPool(IPoolObject* object) {
    static const PoolSet kNone;
    return object ? FindPoolClass(GetPoolType(object)).Pools() : kNone;
}

const std::string& PoolSystem::GetPoolType(IPoolObject* object) {
    static const std::string kNone;
    return object ? object->PooledGameObject().Name() : kNone;
}

PoolClass& PoolSystem::FindPoolClass(std::string_view type) {
    Registry& registry = TheRegistry();
    // Keys are unique, so the pool found last, when it matches, is the first match too.
    if (registry.lastFound && registry.lastFound->mType == type) return *registry.lastFound;
    auto& pools = registry.pools;
    for (auto& pool : pools) {
        if (pool->mType == type) return *(registry.lastFound = pool.get());
    }
    pools.push_back(std::make_unique<PoolClass>(std::string(type)));
    return *(registry.lastFound = pools.back().get());
}

void PoolSystem::ClearPools() {
    Registry& registry = TheRegistry();
    registry.lastFound = nullptr;
    registry.pools.clear();  // each set lets go of its objects as it goes
}

int PoolSystem::PoolClassCount() { return static_cast<int>(TheRegistry().pools.size()); }

PoolClass& PoolSystem::PoolClassAt(int index) { return *TheRegistry().pools[static_cast<size_t>(index)]; }

IPoolObject* PoolSystem::FirstUsable(PoolClass& pool, const World& world) {
    for (auto it = pool.mPools.begin(); it != pool.mPools.end();) {
        IPoolObject* object = *it;
        ++it;  // before a possible unlink
        GameObject& carrier = object->PooledGameObject();
        if (carrier.IsDestroyed()) {
            PoolSet::Unlink(object);  // destruction is pending: it would die in the user's hands
        } else if (&carrier.GetWorld() == &world) {
            return object;
        }
        // Objects of another world (tests run several) are left for that world.
    }
    return nullptr;
}

void PoolSystem::Reactivate(IPoolObject& object, const IPoolObject& original, Vec3 position, Quat rotation,
                            Transform* parent) {
    // Pictures take their cubes one after another, each cold from its time in the pool: while
    // this one is set up, start loading the next one (whose links were asked for last time) and
    // the links of the one after it.
    if (const IPoolObject* next = object.mNextParked) {
        PrefetchRead(next->mNextParked);
        if (const GameObject* carrier = next->mParkedCarrier) PrefetchBytes(carrier, sizeof(GameObject));
        next->PrefetchParked();
    }
    // Its carrier was asked for when the one before it was taken; its components are reset and
    // switched on below, after the placing.
    object.PooledGameObject().PrefetchComponents(false);
    PoolSet::Unlink(&object);
    object.ResetObject();
    object.ResetFromOriginal(original);
    GameObject& carrier = object.PooledGameObject();
    ObjectSetValues(carrier.GetTransform(), position, rotation, parent);
    carrier.SetActive(true);
}

void PoolSystem::ReportWrongType(const PoolClass& pool, const IPoolObject& parked, const Component& templ) {
    const auto* parkedComponent = dynamic_cast<const Component*>(&parked);
    const std::string_view parkedType = parkedComponent ? parkedComponent->TypeName() : std::string_view{"?"};
    const std::string_view wantedType = templ.TypeName();
    LogErrorF(
        "PoolSystem: pool '%s' holds a %.*s, not the requested %.*s; templates that share a name "
        "must carry the same components",
        pool.Type().c_str(), static_cast<int>(parkedType.size()), parkedType.data(),
        static_cast<int>(wantedType.size()), wantedType.data());
}

}  // namespace pm
