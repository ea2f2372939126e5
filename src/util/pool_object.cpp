#include "util/pool_object.h"

namespace pm {

void PoolObject::OnEnable() {
    // The engine stops this routine when the object is deactivated, so a parked object never
    // returns itself twice.
    if (autoDestroyWithTime) StartRoutine(ReturnToPoolLater());
}

void PoolObject::OnDestroy() { PoolSystem::RemoveOnPool(this); }

Routine PoolObject::ReturnToPoolLater() {
    co_await WaitForSeconds{time};
    PoolSystem::DestroyPool(this);
}

}  // namespace pm
