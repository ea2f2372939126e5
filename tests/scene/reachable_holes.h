// Shared by the field-content tests: the shipped content in the source tree, and where the
// hole manager puts every set of holes play can reach.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/base/math.h"
#include "scene/field_content.h"

#include "support/test_namespace.h"

namespace pm::testing {

namespace fs = std::filesystem;

// The source tree's assets: walk up from the test binary to the folder holding the generator
// (the build keeps a copy of assets/ beside the binary; the source is what we ship).
inline fs::path SourceAssets() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) dir = fs::current_path();
    fs::path fallback;
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "assets" / "field" / "holes.json")) {
            if (fs::exists(dir / "tools" / "generate_field.py")) return dir / "assets";
            if (fallback.empty()) fallback = dir / "assets";
        }
        if (dir == dir.parent_path()) break;
    }
    return fallback;
}

// ---- Where the hole manager puts holes, and how the rings are sized ------------------------

struct PlacedHole {
    Vec3 position;
    int level;
    int slot;
};

// Places holes of these levels (highest first) with the layout for their count: a centre slot
// goes forward from the hole behind it, a side slot sideways from its inner neighbour or, when
// that is empty, beside the hole found by walking inwards.
inline std::vector<PlacedHole> PlaceHoles(const HoleContent& holes, const std::vector<int>& levels) {
    const HolePositionsData& layout = holes.HolePositionsDataList[levels.size() - 1];
    auto radius = [&](int level) { return holes.HoleRadius[static_cast<size_t>(level - 1)]; };
    std::vector<int> holeOn(holes.HolePositions.size(), -1);
    std::vector<Vec3> target(holes.HolePositions.size());
    std::vector<PlacedHole> placed;
    for (size_t k = 0; k < levels.size(); ++k) {
        int s = layout.HolePropertiesList[k].PositionId - 1;
        const HoleSlot& slot = holes.HolePositions[static_cast<size_t>(s)];
        float r = radius(levels[k]);
        holeOn[static_cast<size_t>(s)] = levels[k];
        float x = slot.Coordinate.x, y = slot.Coordinate.y;
        Vec3 pos;
        if (y != 0 && x == 0) {
            int b = slot.ConnectedPosIndex;
            pos = target[static_cast<size_t>(b)] + Vec3::Forward() * (r + radius(holeOn[static_cast<size_t>(b)]));
        } else if (y != 0) {
            int n = slot.ConnectedPosIndex;
            float sign = x > 0 ? 1.0f : -1.0f;
            if (holeOn[static_cast<size_t>(n)] > 0) {
                pos = target[static_cast<size_t>(n)] +
                      Vec3::Right() * (sign * (r + radius(holeOn[static_cast<size_t>(n)])));
            } else {
                int i = holes.HolePositions[static_cast<size_t>(n)].ConnectedPosIndex, k2 = -1;
                while (k2 < 0) {
                    if (holeOn[static_cast<size_t>(i)] > 0)
                        k2 = i;
                    else if (holeOn[static_cast<size_t>(i + 1)] > 0)
                        k2 = i + 1;
                    else
                        i = holes.HolePositions[static_cast<size_t>(i)].ConnectedPosIndex;
                }
                pos = {holes.HolePositions[static_cast<size_t>(n)].Position.x + sign * r, 0,
                       target[static_cast<size_t>(k2)].z + r + radius(holeOn[static_cast<size_t>(k2)])};
            }
        }
        target[static_cast<size_t>(s)] = pos;
        placed.push_back({pos, levels[k], s});
    }
    return placed;
}

// Running sum of each ring's width for the highest hole on it (level 1 for an empty ring).
inline std::vector<float> RingScales(const PathContent& paths, const std::vector<PlacedHole>& holes) {
    std::vector<float> scales;
    float sum = 0;
    for (const PathDataRecord& ring : paths.PathDatas) {
        int level = 1;
        for (const PlacedHole& h : holes) {
            if (PathIdOfSlot(h.slot) == ring.ObjectLevel) {
                level = h.level;
                break;
            }
        }
        for (const PathHoleInfoRecord& info : ring.pathHoleInfoDatas) {
            if (info.HoleLevel == level) {
                sum += info.MinScale;
                break;
            }
        }
        scales.push_back(sum);
    }
    return scales;
}

// Every set of holes play can hold: up to four of each level, highest first.
inline std::vector<std::vector<int>> ReachableHoleSets() {
    std::vector<std::vector<int>> sets;
    for (int code = 1; code < 5 * 5 * 5 * 5 * 5; ++code) {  // base 5: one digit per level's count
        std::vector<int> levels;
        for (int level = kMaxHoleLevel; level >= 1; --level) {
            int count = code;
            for (int l = 1; l < level; ++l) count /= 5;
            levels.insert(levels.end(), static_cast<size_t>(count % 5), level);
        }
        sets.push_back(levels);
    }
    return sets;
}

}  // namespace pm::testing
