// The built-in meshes as triangle lists, shared by every renderer back end.
//
// Sizes are one world unit across, centred on the object's origin:
//   Cube    side 1
//   Quad    1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
//   Disc    diameter 1 in the x-z plane (lying on the ground), facing +y
//   Ring    outer diameter 1, inner diameter 0.8, in the x-z plane, facing +y
//   Sphere  diameter 1
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace pm {

enum class BuiltInMesh : int { Cube = 0, Quad, Disc, Ring, Sphere, Count };
inline constexpr int kBuiltInMeshCount = static_cast<int>(BuiltInMesh::Count);

// The mesh for a MeshRenderer's mesh id ("Cube", "Quad", ...); Count for an unknown id.
BuiltInMesh BuiltInMeshFromName(std::string_view name);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Three vertices per triangle.
std::vector<MeshVertex> BuildMeshGeometry(BuiltInMesh mesh);

}  // namespace pm
