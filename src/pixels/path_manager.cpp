/*
 * Chooses the path shape for new objects and animates the ring scales to fit the holes on the
 * field. Initialization and the relevant upgrades both lead to UpdatePathChanges, which takes one
 * of two resize routes depending on IsNonLinearPathSorting. Both routes add up ring widths from
 * the inside out, so a ring's scale depends on each width before it. The lookups scan the content
 * lists and work from the highest hole level, which is taken as 1 while no hole exists.
 */
#include "pixels/path_manager.h"

#include <algorithm>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/base/log.h"
#include "upgrades/incremental_manager.h"
#include "upgrades/incremental_type.h"

namespace pm {

namespace {

// The level of the highest hole; 1 on an empty field so lookups stay in range.
int HighestHoleLevel(const HoleManager* holes) {
    if (!holes || holes->CurrentHoles.empty()) return 1;
    return holes->GetHighestHoleLevel();
}

}  // namespace

void PathManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // The check on mIncremental keeps a repeated Initialize from subscribing a second time.
    if (gameManager && gameManager->IncrementalManager && !mIncremental) {
        mIncremental = Weak<IncrementalManager>(gameManager->IncrementalManager);
        mIncremental->OnIncrementalUpgraded.Subscribe(this, &PathManager::IncrementalManager_OnOnIncrementalHoleAdd);
    }
    UpdatePathChanges();
}

void PathManager::OnDestroy() {
    // The handle is weak, so if the publisher was destroyed first there is nothing to unsubscribe
    // from.
    if (IncrementalManager* incremental = mIncremental.Get()) {
        incremental->OnIncrementalUpgraded.Unsubscribe(this, &PathManager::IncrementalManager_OnOnIncrementalHoleAdd);
    }
    mIncremental.Reset();
}

void PathManager::IncrementalManager_OnOnIncrementalHoleAdd(IncrementalType type) {
    if (type == IncrementalType::HoleAdd || type == IncrementalType::Merge) UpdatePathChanges();
}

bool PathManager::IsNonLinearPathSorting() const {
    const GameManager* gm = GetGameManager();
    // A missing manager means false, which sends UpdatePathChanges to NormalResize, the route that
    // copes without a hole manager.
    if (MissingManagers(gm, &GameManager::RemoteConfigManager, &GameManager::HoleManager)) return false;
    return gm->RemoteConfigManager->IsNonlinearPathSortingActive() && gm->HoleManager->CurrentHoles.size() == 1;
}

void PathManager::UpdatePathChanges() {
    if (IsNonLinearPathSorting()) {
        NonLinearResize();
    } else {
        NormalResize();
    }
}

void PathManager::ScaleRing(PathComponent* path, float scale) {
    if (!path) return;
    // Runs alongside any resize still animating; the later target wins once both have ended.
    ScaleTo(path->GetTransform(), scale, kResizeSeconds);
}

void PathManager::NormalResize() {
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    float sum = 0;
    for (int p = 1; p <= static_cast<int>(PathDatas.size()); ++p) {
        int holeLevel = holes ? holes->MaxLevelHoleOnPath(p) : 1;
        PathHoleInfoData shape = GetPathData(p, holeLevel);
        // Widths accumulate: 2, 1.5 and 1 give scales 2, 3.5 and 4.5. A ring without a shape adds
        // 0 and its empty path is skipped by ScaleRing, so the rings outside it are still sized.
        sum += shape.MinScale;
        ScaleRing(shape.Path.Get(), sum);
    }
}

// Dereferences the game manager unchecked; call it only after IsNonLinearPathSorting has returned
// true, as UpdatePathChanges does.
void PathManager::NonLinearResize() {
    const HoleManager* holes = GetGameManager()->HoleManager;
    const PathInfoDataWasOneHole* widths = FindWasOneHole(HighestHoleLevel(holes));
    // Leaving here keeps the rings at their present scale. The empty check also protects the clamp
    // below, whose upper bound would otherwise be -1.
    if (!widths || widths->MinScales.empty()) {
        LogErrorF("PathManager: no ring widths for a single hole of level %d", HighestHoleLevel(holes));
        return;
    }
    const int last = static_cast<int>(widths->MinScales.size()) - 1;
    float sum = 0;
    for (int i = 0; i < static_cast<int>(PathDatas.size()); ++i) {
        // Rings beyond the last entry reuse the last width.
        sum += widths->MinScales[static_cast<size_t>(std::clamp(i, 0, last))];
        if (i >= static_cast<int>(Paths.size())) {
            LogErrorF("PathManager: ring index %d has no entry in Paths", i);
            continue;
        }
        ScaleRing(Paths[static_cast<size_t>(i)].Get(), sum);
    }
}

// Returns a pointer into PathDatas, valid only until that vector changes. If two entries share a
// level, the first wins.
const PathData* PathManager::FindPathData(int objectLevel) const {
    for (const PathData& data : PathDatas) {
        if (data.ObjectLevel == objectLevel) return &data;
    }
    return nullptr;
}

const PathInfoDataWasOneHole* PathManager::FindWasOneHole(int holeLevel) const {
    for (const PathInfoDataWasOneHole& record : PathInfoDataWasOneHoles) {
        if (record.HoleLevel == holeLevel) return &record;
    }
    return nullptr;
}

PathHoleInfoData PathManager::GetPath(int objectLevel) const {
    const PathData* data = FindPathData(objectLevel);
    if (!data) {
        LogErrorF("PathManager: no ring for object level %d", objectLevel);
        return {};
    }
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    const int level = HighestHoleLevel(holes);
    const int count = HoleCountMaximum();
    for (const PathHoleInfoData& shape : data->pathHoleInfoDatas) {
        // Index is zero-based, so two holes of the highest level select Index 1. A count of 0
        // matches nothing and falls through to the Index 0 search.
        if (shape.HoleLevel == level && shape.Index + 1 == count) {
            if (shape.Path) return shape;
            break;  // the shape for this count has no path: fall back to the first count's
        }
    }
    for (const PathHoleInfoData& shape : data->pathHoleInfoDatas) {
        // This record may itself have an empty Path, so callers must test Path before using it.
        if (shape.HoleLevel == level && shape.Index == 0) return shape;
    }
    return {};
}

PathHoleInfoData PathManager::GetPathData(int objectLevel, int holeLevel) const {
    if (const PathData* data = FindPathData(objectLevel)) {
        for (const PathHoleInfoData& shape : data->pathHoleInfoDatas) {
            if (shape.HoleLevel == holeLevel) return shape;
        }
    }
    LogErrorF("PathManager: ring %d has no shape for hole level %d", objectLevel, holeLevel);
    return {};
}

PathInfoDataWasOneHole PathManager::GetPathDataWasOneHole(int holeLevel) const {
    if (const PathInfoDataWasOneHole* record = FindWasOneHole(holeLevel)) return *record;
    LogErrorF("PathManager: no ring widths for a single hole of level %d", holeLevel);
    return {};
}

bool PathManager::IsPathActive(int pathID) const {
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    const PathInfoDataWasOneHole* record = FindWasOneHole(HighestHoleLevel(holes));
    if (!record) return true;  // missing content: keep the ring in play rather than starve it
    // pathID is zero-based, unlike the ring number: with two widths, indices 0 and 1 are in play
    // and 2 is not.
    return pathID < static_cast<int>(record->MinScales.size());
}

int PathManager::HoleCountMaximum() const {
    const HoleManager* holes = GetGameManager() ? GetGameManager()->HoleManager : nullptr;
    if (!holes || !holes->HoleDatas) return 0;
    const int level = HighestHoleLevel(holes);
    int count = 0;
    // The level comes from the holes on the field but the count from the saved records, so the
    // result can be 0 even when a hole of that level is in play.
    for (const HoleData& record : *holes->HoleDatas) count += record.Level == level ? 1 : 0;
    return count;
}

}  // namespace pm
