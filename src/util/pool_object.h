// PoolObject: a ready-made pooled component that can return itself to its pool after a delay.
//
// Set on the template. Each time the object becomes active (a new copy's first activation
// included) with autoDestroyWithTime on, it parks itself after `time` seconds of scaled game time,
// so it stands still while the game is paused. Deactivating the object cancels a pending return;
// the next activation starts a fresh one.
//
// Derived popups override ResetObject(); one that overrides OnEnable or OnDestroy calls the
// PoolObject version too.
#pragma once

#include "core/custom_behaviour.h"
#include "platform/world/routine.h"
#include "util/pool_system.h"

namespace pm {

class PoolObject : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(PoolObject)
public:
    // Set on the template: park automatically `time` seconds of game time after activation.
    bool autoDestroyWithTime = false;
    // Seconds until the automatic return; popups also use it as their flight time.
    float time = 1.0f;

    GameObject& PooledGameObject() const override { return Object(); }
    // Nothing to reset here.
    void ResetObject() override {}

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine ReturnToPoolLater();
};

}  // namespace pm
