/*
 * Generates the built-in meshes as plain triangle lists with no shared vertices, so each corner
 * carries its own normal. BuildMeshGeometry picks the shape and the helpers append to its list.
 * Each triangle is wound so that the cross product of its edges, (b - a) x (c - a), points along
 * its normal; keep that order when adding shapes.
 */
#include "platform/render/mesh_geometry.h"

#include <cmath>

#include "platform/render/mesh_renderer.h"

namespace pm {

namespace {

constexpr int kRoundSegments = 48;  // round enough for a hole that fills half the screen

void Triangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    out.push_back({a, normal});
    out.push_back({b, normal});
    out.push_back({c, normal});
}

void Cube(std::vector<MeshVertex>& out) {
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        // The face centre lies half a unit along the normal, and u and v reach half a unit from
        // there: the +x face starts at (0.5, -0.5, -0.5).
        Vec3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f, c = n * 0.5f;
        Triangle(out, c - u - v, c + u - v, c + u + v, n);
        Triangle(out, c - u - v, c + u + v, c - u + v, n);
    }
}

Vec3 OnCircle(int i, float radius) {
    // One segment spans 360 / 48 = 7.5 degrees. Callers pass i + 1 up to 48, which comes back
    // round to the start.
    float a = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
    return {std::cos(a) * radius, 0, std::sin(a) * radius};
}

void Disc(std::vector<MeshVertex>& out) {
    for (int i = 0; i < kRoundSegments; ++i)
        Triangle(out, {0, 0, 0}, OnCircle(i + 1, 0.5f), OnCircle(i, 0.5f), Vec3::Up());
}

void Ring(std::vector<MeshVertex>& out) {
    for (int i = 0; i < kRoundSegments; ++i) {
        // The radii 0.4 and 0.5 leave a band 0.1 wide, split into two triangles per segment.
        Vec3 i0 = OnCircle(i, 0.4f), i1 = OnCircle(i + 1, 0.4f), o0 = OnCircle(i, 0.5f), o1 = OnCircle(i + 1, 0.5f);
        Triangle(out, i0, o1, o0, Vec3::Up());
        Triangle(out, i0, i1, o1, Vec3::Up());
    }
}

void Sphere(std::vector<MeshVertex>& out) {
    constexpr int kRings = 16;
    auto point = [](int ring, int segment) {
        // Ring 0 is the top pole and ring 16 the bottom one.
        float polar = kPi * static_cast<float>(ring) / kRings;
        float azimuth = 2.0f * kPi * static_cast<float>(segment) / kRoundSegments;
        return Vec3{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kRoundSegments; ++s) {
            Vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            // A unit sphere's point is also its normal, so p serves as both, halved for the
            // position. At the poles two corners meet and one of the two triangles has practically
            // no area.
            for (Vec3 p : {a, c, b, a, d, c}) out.push_back({p * 0.5f, p});
        }
    }
}

}  // namespace

BuiltInMesh BuiltInMeshFromName(std::string_view name) {
    if (name == meshes::kCube) return BuiltInMesh::Cube;
    if (name == meshes::kQuad) return BuiltInMesh::Quad;
    if (name == meshes::kDisc) return BuiltInMesh::Disc;
    if (name == meshes::kRing) return BuiltInMesh::Ring;
    if (name == meshes::kSphere) return BuiltInMesh::Sphere;
    // Count is no mesh, so check for it before using the result as an index.
    return BuiltInMesh::Count;
}

std::vector<MeshVertex> BuildMeshGeometry(BuiltInMesh mesh) {
    std::vector<MeshVertex> out;
    switch (mesh) {
        case BuiltInMesh::Cube: Cube(out); break;
        case BuiltInMesh::Quad:
            Triangle(out, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
            Triangle(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
            break;
        case BuiltInMesh::Disc: Disc(out); break;
        case BuiltInMesh::Ring: Ring(out); break;
        case BuiltInMesh::Sphere: Sphere(out); break;
        // Gives an empty list.
        case BuiltInMesh::Count: break;
    }
    return out;
}

}  // namespace pm
