// PathManager: the registry of the ring paths of the current map.
//
// Rings are numbered 1, 2, ... from the inside out; the ring number is the level of the objects
// riding it and of the spawner feeding it. Each ring has one shape per arrangement of holes
// (highest hole level, count of holes of that level); the manager picks the shape a new object
// rides, tells the spawners which rings are in play while the field has a single hole under
// non-linear path sorting, and resizes the rings whenever holes are added or merged:
//
//   PathHoleInfoData shape = hub->PathManager->GetPath(objectLevel);
//   if (shape.Path) follower.path = shape.Path;
//
// Every list is content, filled by the scene; nothing here adds or removes entries.
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/animation/path_component.h"
#include "platform/world/weak.h"

namespace pm {

enum class IncrementalType : int32_t;
class IncrementalManager;

// One shape of a ring, meant for `Index` + 1 holes of level `HoleLevel` as the highest level.
struct PathHoleInfoData {
    int32_t HoleLevel = 0;
    int32_t Index = 0;         // 0-based count index
    float MinScale = 0;        // width this ring adds to the rings inside it
    Weak<PathComponent> Path;  // empty in the "no shape" record
};

// The ring widths while the field holds exactly one hole of `HoleLevel`.
struct PathInfoDataWasOneHole {
    int32_t HoleLevel = 0;
    int32_t PathID = 0;            // carried by the content, not read
    float MinScale = 0;            // carried by the content, not read
    Weak<PathComponent> Path;      // carried by the content, not read
    std::vector<float> MinScales;  // one per ring in play; entry i = width of ring index i
};

class PathData {
public:
    int32_t ObjectLevel = 0;  // the ring number
    std::vector<PathHoleInfoData> pathHoleInfoDatas;
};

class PathManager final : public CustomBehaviour {
    PM_COMPONENT(PathManager)
public:
    static constexpr float kResizeSeconds = 0.3f;

    std::vector<PathData> PathDatas;                              // one per ring
    std::vector<PathInfoDataWasOneHole> PathInfoDataWasOneHoles;  // one per hole level
    std::vector<Weak<PathComponent>> Paths;                       // by ring index; resized under non-linear sorting

    // Subscribes to upgrades, then sizes the rings once.
    void Initialize(GameManager* gameManager) override;

    // Animates every ring to its width for the current holes (0.3 s each).
    void UpdatePathChanges();
    // Resizes after a HoleAdd or Merge upgrade; ignores every other kind.
    void IncrementalManager_OnOnIncrementalHoleAdd(IncrementalType type);

    // The shape a newly made object of `objectLevel` rides: the one for the current highest
    // hole level and its hole count, else that level's Index 0 shape, else an empty record.
    PathHoleInfoData GetPath(int objectLevel) const;
    // The first shape of ring `objectLevel` meant for `holeLevel` (empty record, logged, when
    // the content lacks it).
    PathHoleInfoData GetPathData(int objectLevel, int holeLevel) const;
    // The single-hole widths for `holeLevel` (empty record, logged, when the content lacks it).
    PathInfoDataWasOneHole GetPathDataWasOneHole(int holeLevel) const;
    // Under non-linear path sorting: whether ring index `pathID` is in play.
    bool IsPathActive(int pathID) const;
    // How many saved hole records have the level of the highest hole.
    int HoleCountMaximum() const;

    // The remote setting is on and exactly one hole is in play (evaluated at each call).
    bool IsNonLinearPathSorting() const;

protected:
    void OnDestroy() override;

private:
    void NormalResize();
    void NonLinearResize();
    static void ScaleRing(PathComponent* path, float scale);
    const PathData* FindPathData(int objectLevel) const;
    const PathInfoDataWasOneHole* FindWasOneHole(int holeLevel) const;

    Weak<IncrementalManager> mIncremental;  // the publisher subscribed to
};

}  // namespace pm
