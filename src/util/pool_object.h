// PoolObject: a ready-made pooled component that can return itself to its pool after a delay.
//
// Set on the template. Each time the object becomes active (a new copy's first activation
// included) with auto destroy on, it parks itself after Duration() seconds of scaled game time,
// so it stands still while the game is paused. Deactivating the object cancels a pending return;
// the next activation starts a fresh one.
//
// Derived popups override ResetObject(); one that overrides OnEnable or OnDestroy calls the
// PoolObject version too.
#pragma once

#include "core/custom_behaviour.h"
#include "platform/routine.h"
#include "util/pool_system.h"

namespace pm {

class PoolObject : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(PoolObject)
public:
    bool AutoDestroyWithTime() const { return mAutoDestroyWithTime; }
    void SetAutoDestroyWithTime(bool on) { mAutoDestroyWithTime = on; }
    // Seconds until the automatic return (default 1); popups also use it as their flight time.
    float Duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }

    GameObject& PooledGameObject() const override { return Object(); }
    // Nothing to reset here.
    void ResetObject() override {}

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine ReturnToPoolLater();

    bool mAutoDestroyWithTime = false;
    float mDuration = 1.0f;  // seconds of game time
};

}  // namespace pm
