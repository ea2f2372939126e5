// DummyPixelObject: a decorative model of a picture on a display path. It rides its ring with
// the same PathFollower as a real object, spins, and follows the object size of the highest hole
// level, but it has no cubes: holes never catch it and the running-low check never removes it.
// Display spawners take it from its pool and start it; it goes back when its path drops out.
//
//   auto* dummy = PoolSystem::InstantiniatePool(manager->GetFakePixelObject(int(type)), at, ...);
//   dummy->Initialize(hub);   // takes its ring's current shape and its size
#pragma once

#include <cstdint>

#include "core/custom_behaviour.h"
#include "pixels/path_manager.h"
#include "util/pool_system.h"

namespace pm {

class PathFollower;
class PathComponent;

class DummyPixelObject final : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(DummyPixelObject)
public:
    static constexpr float kScaleSeconds = 0.2f;

    // --- Content ---
    float RotateSpeed = 40;             // degrees per second
    GameObject* mMeshObject = nullptr;  // the model, which spins
    bool m_TurnClockWise = true;
    int32_t mlevel = 2;  // the ring it rides

    PathComponent* Path = nullptr;  // the path it rides, set by UpdatePath
    PathHoleInfoData mPathData;     // the shape its path was taken from

    // Stores the hub, subscribes, takes its path, then animates to its size.
    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();
    void UpdatePath();
    void UpdateObjectScale();
    void Rotate();
    void OnHolesMerged(bool isFirstLevelMerge);
    // Back to the size of level-1 holes, as a new galaxy starts.
    void OnGalaxyChanged();

    PathFollower* GetPathFollower();

    GameObject& PooledGameObject() const override { return Object(); }
    void ResetObject() override {}

protected:
    void Update() override { Rotate(); }
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ScaleTo(float k);
    PathFollower* mPathFollower = nullptr;
};

}  // namespace pm
