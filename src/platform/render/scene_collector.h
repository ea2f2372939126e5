// Turns a World into a DrawList on the CPU: every enabled camera with the visible meshes of the
// layers it shows (instances grouped by mesh), trail ribbons and particles facing it, and the
// text labels that stand in the world (not under a Canvas) as billboards. The interface is
// collected by ui_collector.h.
#pragma once

#include <array>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/font_atlas.h"
#include "platform/render/label_layout_cache.h"
#include "platform/render/text_layout.h"
#include "platform/services/input.h"
#include "platform/ui/rich_text.h"

namespace pm {

class Camera;
class TextLabel;
class World;

class SceneCollector {
public:
    // Fills the camera passes of `out` (the interface part is left alone).
    void Collect(World& world, const ScreenInfo& screen, const FontAtlas& font, DrawList& out);

    // View-projection of a camera for an aspect (width / height), GL clip space.
    static Mat4 ViewProjection(const Camera& camera, float aspect);

private:
    void CollectMeshes(World& world, const Camera& camera, CameraPass& pass);
    void CollectTrails(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass);
    void CollectParticles(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass);
    void CollectLabels(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass);
    const std::vector<GlyphQuad>& LayOut(std::string_view text, const FontAtlas& font,
                                         const LabelLayoutCache::Key& key);
    void PushLabelQuads(const std::vector<GlyphQuad>& quads, Vec3 origin, float size, float opacity, CameraPass& pass);

    // A ribbon of at most this many segments: hundreds of cubes spiral into holes at once, each
    // trailing a second of points, and a few bends per ribbon read the same.
    static constexpr int kMaxRibbonSegments = 12;

    // One ribbon's sampled points (kMaxRibbonSegments + 1 at most, padded to whole groups of
    // four segments), their colours, and per segment its side vector and whether it is drawn.
    // Where the processor has 4-wide floats the same values are also kept a row per sample
    // (x, y, z, then the white texel's u; a side's fourth lane is 0) and each sample's last
    // eight vertex bytes (v, colour), so a vertex is two stores.
    struct RibbonColumns {
        static constexpr int kSize = kMaxRibbonSegments + 4 + 1;
        float x[kSize], y[kSize], z[kSize];
        int index[kSize];  // the sample's point index, oldest = 0
        uint32_t color[kSize];
        float sideX[kSize], sideY[kSize], sideZ[kSize];
        bool drawn[kSize];
        alignas(16) float pointRow[kSize][4];
        alignas(16) float sideRow[kSize][4];
        uint64_t tail[kSize];
    };
    // Each sample's colour: `rgb` (packed) and `alpha` faded by its index over `last`.
    static void RibbonColors(RibbonColumns& columns, int samples, uint32_t rgb, float alpha, float last);
    static void SideVectors(RibbonColumns& columns, int segments, Vec3 forward, float halfWidth);
    static SpriteVertex* WriteRibbonQuads(const RibbonColumns& columns, int segments, float u, float v,
                                          SpriteVertex* out);

    std::vector<Camera*> mCameras;
    RibbonColumns mRibbon;
    std::vector<StyledRun> mRuns;
    std::vector<TextRun> mRichRuns;
    std::vector<uint32_t> mRunColors;  // the label's runs' colours, packed; then their shadows'
    TextLayout mLayout;
    LabelLayoutCache mLabelLayouts;
};

}  // namespace pm
