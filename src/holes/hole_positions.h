// Hole slots and layouts: where holes stand on the field.
//
// HolePositions is one slot of the grid (authored); HolePositionsData is one layout, the slots
// used for a given hole count; HoleProperties is one entry of a layout. The hole manager walks
// them in RepositionHoles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/transform.h"
#include "platform/world/weak.h"

namespace pm {

class Hole;

// Spin direction of a hole; cubes use it as the sign of their orbit.
enum class HoleDirections : int32_t { Forward = 1, Back = -1 };

// One slot of the grid.
struct HolePositions {
    // The slot's marker in the scene; only its world position is read.
    Weak<Transform> Pos;
    // Must equal the slot's index in HoleManager::HolePositions (connections store it).
    int Index = 0;
    // x: column (0 = centre, sign = side), y: row counted from the root row 0. Whole numbers.
    Vec2 Coordinate;
    // The slot this one is built against, set at start-up; -1 for the root or before start-up.
    int ConnectedPosIndex = -1;
    // Runtime: the hole placed here in the last repositioning, and where it was sent.
    class Hole* Hole = nullptr;
    Vec3 TargetPos;

    // World position of the marker; the origin when there is no marker.
    Vec3 MarkerPosition() const { return Pos ? Pos->Position() : Vec3::Zero(); }
};

// One layout entry: the slot (counted from 1) and the spin of the hole placed there.
struct HoleProperties {
    int PositionId = 1;
    HoleDirections Direction = HoleDirections::Forward;
};

// One layout per hole count; its entries follow the order of HoleManager::CurrentHoles.
struct HolePositionsData {
    std::string Name;
    int HoleCount = 0;
    Vec3 CameraAngle;  // carried for the camera, not read here
    Vec3 CameraPos;
    std::vector<HoleProperties> HolePropertiesList;
};

}  // namespace pm
