// FieldContent: the authored play field, read from assets/ and checked once at load.
//
//   std::string error;
//   std::optional<FieldContent> field = LoadFieldContent(assetsDir, &error);
//   if (!field) ...  // error reads e.g. "field/holes.json: layout 3 puts two holes on slot 2"
//
// Files (all written by tools/generate_field.py except the pictures, which are drawn by hand):
//   field/pictures.json   index of the pictures: type, text file, size, opaque texel count
//   pictures/*.txt        text art with a per-picture palette, one cube per opaque texel
//   field/holes.json      hole slots, the layout for every hole count, colours per hole level
//   field/paths.json      the rings: shapes, the shape per highest hole level and count
//   field/levels.json     the levels with one spawner per ring; object size per hole level
//   field/camera.json     camera pose per highest hole level and count
//   field/galaxies.json   background colour per galaxy and per running booster
//
// These are plain records: the managers copy what they need and never write back. Names
// follow the fields the managers expect; records that at run time would hold a scene object
// (a path component) hold an index into the shapes here instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/camera_manager.h"
#include "holes/hole_positions.h"
#include "pixels/pixel_object_type.h"
#include "platform/base/math.h"

namespace pm {

// The pictures are indexed by PixelObjectType (pixels/pixel_object_type.h).
std::string_view PixelObjectTypeName(PixelObjectType type);  // "Avocado", ...; "" when out of range
std::optional<PixelObjectType> PixelObjectTypeFromName(std::string_view name);

// Unused by the game; kept as authored.
enum class Trajectory : int32_t { xPoz = 0, xNeg = 1, zPos = 2, zNeg = 3 };

inline constexpr int kMaxHoleLevel = 5;     // hole levels run 1..5
inline constexpr int kMaxHolesOfLevel = 4;  // adding and merging never make a fifth of a level
inline constexpr int kMaxHoleCount = kMaxHoleLevel * kMaxHolesOfLevel;  // 20

// An object is removed on entering the unseen stretch with this many cubes or fewer.
inline constexpr int RunningLowLimit(int highestHoleLevel) { return 50 + 10 * (highestHoleLevel - 1); }

// The ring (path number) of the hole standing on a slot, by slot index: 0 → 1, 1-3 → 2,
// 4-8 → 3, 9-13 → 4, 14-18 → 5, 19 and above → 6.
int PathIdOfSlot(int slotIndex);

// ---- Pictures ------------------------------------------------------------------------------

// A picture as a texture: texel (column, row) with row 0 at the bottom, i.e. the last line of
// the text art, so the picture reads upright from above with +z up the screen.
struct Picture {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<Color> Texels;  // Width × Height, row by row from row 0; alpha 0 = no cube

    Color At(int column, int row) const { return Texels[static_cast<size_t>(row * Width + column)]; }
    int OpaqueCount() const;
};

// ---- Holes ---------------------------------------------------------------------------------

// One position slot.
struct HoleSlot {
    int Index = 0;               // equals its place in the list
    Vec2 Coordinate;             // x = column (0 centre, ± side), y = row from the root row 0
    int Path = 1;                // the ring its hole sits on (PathIdOfSlot(Index))
    Vec3 Position;               // the slot's marker in world units
    int ConnectedPosIndex = -1;  // the neighbour it is built against; -1 for the root
};

// HoleProperties and HolePositionsData (one layout per hole count) are the hole manager's own.

struct HoleLevelColors {
    Color RingStart;  // ring effect gradient, start and end
    Color RingEnd;
    Color Money;  // coloured money popup
};

struct HoleContent {
    float HoleColliderRadius = 8;   // trigger radius the hole template carries at HoleSize 1
    std::vector<float> HoleRadius;  // spacing radius per level (entry L-1) the rings are built for
    std::vector<HoleSlot> HolePositions;
    std::vector<HolePositionsData> HolePositionsDataList;  // entry n-1 is the layout for n holes
    std::vector<HoleLevelColors> HoleColors;               // entry L-1 for level L
    Color GoldenFishMoneyColor;
};

// ---- Paths ---------------------------------------------------------------------------------

// One ring's geometry: anchors in local space, scaled about Position.
struct PathShape {
    std::string Name;
    int Path = 1;                  // ring number
    bool IsFigureOfEight = false;  // built from SmallRadius round Position
    float SmallRadius = 0;
    Vec3 Position;
    bool Closed = true;
    std::vector<Vec3> Anchors;
};

// One shape choice of a ring: for HoleLevel as the highest level and Index + 1 holes of it.
struct PathHoleInfoRecord {
    int HoleLevel = 1;
    int Index = 0;
    float MinScale = 1;  // width this ring adds to the rings inside it
    int Shape = 0;       // index into PathContent::Shapes
};

struct PathDataRecord {
    int ObjectLevel = 1;  // the ring number = level of the objects riding it
    std::vector<PathHoleInfoRecord> pathHoleInfoDatas;
};

// Ring widths while the field has exactly one hole, under non-linear path sorting.
struct PathInfoWasOneHoleRecord {
    int HoleLevel = 1;
    int PathID = 1;                // carried, not read
    float MinScale = 1;            // carried, not read
    int Shape = 0;                 // carried, not read
    std::vector<float> MinScales;  // one per ring in play
};

struct PathContent {
    std::vector<PathShape> Shapes;
    std::vector<PathDataRecord> PathDatas;  // entry i is ring i + 1
    std::vector<PathInfoWasOneHoleRecord> PathInfoDataWasOneHoles;
    std::vector<int> Paths;  // shape per ring index, resized under non-linear path sorting
};

// ---- Levels and spawners -------------------------------------------------------------------

struct ProductionPointRecord {
    Vec3 Position;
    pm::Trajectory Trajectory = pm::Trajectory::zPos;
};

// The pixel object template's movement, in ring-local units per second.
struct MoverRecord {
    float Speed = 5;            // on the visible stretch
    float SpeedNotSeen = 15;    // on the unseen stretch
    float SpeedUpSpeed = 10;    // while a tap speeds objects up
    float CircleTurnTime = 45;  // spin, degrees per second
};

struct SpawnerRecord {
    int Level = 1;             // the ring it feeds
    float ProductionTime = 1;  // seconds, times the drop-speed value
    int CountMaxPixelObject = 6;
    bool FeedHolesOnPath = false;  // the interval is shared by the holes on the ring
    bool RandomCreat = false;
    bool isShowPath = false;
    bool isProductionLoop = true;
    std::vector<PixelObjectType> LevelPixelObjectList;
    std::vector<ProductionPointRecord> ProductionPointList;
    MoverRecord Mover;
};

struct LevelRecord {
    std::string Name;
    std::vector<SpawnerRecord> Spawners;  // in start order; entry 1 also makes golden fish
};

// ---- Camera --------------------------------------------------------------------------------

// CameraPositionData is the camera manager's own.

struct CameraContent {
    std::vector<CameraPositionData> cameraPositionDatas;  // one per (level 1-5, count 1-4)
    std::vector<float> maxZoomHoleCounts;
    Vec3 mLookPosition;
};

// ---- All of it -----------------------------------------------------------------------------

struct FieldContent {
    std::vector<Picture> Pictures;  // indexed by PixelObjectType
    Picture GoldenFish;
    HoleContent Holes;
    PathContent Paths;
    std::vector<LevelRecord> Levels;
    std::vector<float> PixelObjectSizeOfHole;  // object scale by highest hole level (entry L-1)
    CameraContent Camera;
    std::vector<Color> ColorOfGalaxies;  // galaxy g uses entry g mod count
    std::vector<Color> BoosterColors;    // by BoosterType; black leaves the background as it is
};

// Reads and checks everything under `assetsDir` (the folder holding field/ and pictures/).
// On a broken rule returns nothing, logs one error line and, when `error` is given, sets it
// to that line: the file (relative to assetsDir), where in it, and the rule.
std::optional<FieldContent> LoadFieldContent(const std::filesystem::path& assetsDir, std::string* error = nullptr);

// One text-art picture outside the field's index (interface art such as the tutorial hand),
// `file` relative to assetsDir. On a broken rule returns nothing and sets `error` to the line
// naming the file and the rule.
std::optional<Picture> LoadTextArt(const std::filesystem::path& assetsDir, const std::string& file,
                                   std::string* error = nullptr);

}  // namespace pm
