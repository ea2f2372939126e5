// DrawList: one frame of the scene as plain data, built on the CPU (scene_collector.h,
// ui_collector.h) and handed to a back end (gl_renderer.h) that only uploads and draws it.
// Its vectors keep their capacity from frame to frame, so a steady frame allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/assert.h"
#include "platform/base/math.h"
#include "platform/render/mesh_geometry.h"

namespace pm {

// Column-major 4x4 matrix, as GL takes it.
struct Mat4 {
    std::array<float, 16> m{};
    static Mat4 Identity();
    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
};
Mat4 operator*(const Mat4& a, const Mat4& b);

// RGBA, 8 bits a channel, red in the lowest byte (the byte order GL reads).
inline uint32_t PackColor(Color c) {
    auto channel = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

// One object of a built-in mesh: its world pose and colour.
struct MeshInstance {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    uint32_t color = 0xFFFFFFFFu;
};

// A vertex of flat, textured geometry: trails, particles, text and the interface. The texture is
// the atlas (font_atlas.h), a coverage mask; untextured geometry samples its white texel.
// Sprite geometry comes in quads, four vertices each, drawn as the triangles kQuadCorners names
// (a lone triangle repeats its last corner); a third fewer vertices than separate triangles.
struct SpriteVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    uint32_t color = 0xFFFFFFFFu;
};

// A growing list of sprite vertices that a collector writes in place: Reserve room, write the
// vertices, Commit the end. Its storage keeps its high-water mark from frame to frame, so a
// steady frame neither allocates nor initialises a vertex before it is written (a std::vector
// would construct every slot it grows by, each frame, before the real values go in).
class SpriteVertexList {
public:
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    const SpriteVertex* data() const { return mStore.data(); }
    const SpriteVertex* begin() const { return mStore.data(); }
    const SpriteVertex* end() const { return mStore.data() + mSize; }
    const SpriteVertex& operator[](size_t i) const {
        PM_ASSERT(i < mSize);
        return mStore[i];
    }
    void clear() { mSize = 0; }

    // Room for `count` more vertices past the end; write them from the returned pointer, then
    // Commit where the writing stopped (at most `count` on). Pointers die on the next Reserve.
    SpriteVertex* Reserve(size_t count) {
        if (mStore.size() < mSize + count) mStore.resize(mSize + count);
        return mStore.data() + mSize;
    }
    void Commit(const SpriteVertex* end) {
        PM_ASSERT(end >= mStore.data() + mSize && end <= mStore.data() + mStore.size());
        mSize = static_cast<size_t>(end - mStore.data());
    }
    void push_back(const SpriteVertex& v) {
        SpriteVertex* w = Reserve(1);
        *w = v;
        Commit(w + 1);
    }
    void assign(const SpriteVertex* first, const SpriteVertex* last) {
        clear();
        SpriteVertex* w = Reserve(static_cast<size_t>(last - first));
        w = std::copy(first, last, w);
        Commit(w);
    }

private:
    std::vector<SpriteVertex> mStore;  // size() is the high-water mark, not the list's size
    size_t mSize = 0;
};

// The two triangles of a quad, as corners of its four vertices.
inline constexpr std::array<uint32_t, 6> kQuadCorners = {0, 1, 2, 0, 2, 3};

// What one camera sees.
struct CameraPass {
    Mat4 viewProjection;
    Vec3 right, up, forward;  // the camera's axes in world space, for billboards
    Color background;
    bool clearColor = true;  // the first camera clears colour; later ones only depth
    std::array<std::vector<MeshInstance>, kBuiltInMeshCount> meshes;
    SpriteVertexList effects;  // trails and particles, in quads
    SpriteVertexList labels;   // world-space text, drawn over the scene, in quads
};

struct DrawList {
    int width = 0, height = 0;        // target pixels
    std::vector<CameraPass> cameras;  // only the first cameraCount are in use
    int cameraCount = 0;
    std::vector<SpriteVertex> ui;  // screen pixels, bottom-left origin, in draw order, in quads

    CameraPass& AddCamera();
    void Clear();
    // Objects and vertices in use, for stats.
    int MeshInstanceCount() const;
};

}  // namespace pm
