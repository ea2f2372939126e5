#include "platform/render/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/base/assert.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kLabelShadowOffset = 0.07f;  // of the font size
constexpr float kLabelShadowAlpha = 0.6f;    // of the label's own opacity

// The labels that may stand in the world: TextLabel's list of enabled labels,
// `static const std::vector<TextLabel*>& TextLabel::EnabledLabels()`, once it keeps one (walking the
// scene for them every frame is out of the question). Until then no world labels are drawn.
template <class Label>
const std::vector<Label*>& WorldLabelCandidates() {
    if constexpr (requires {
                      { Label::EnabledLabels() } -> std::convertible_to<const std::vector<Label*>&>;
                  }) {
        return Label::EnabledLabels();
    } else {
        static const std::vector<Label*> none;
        return none;
    }
}

// True when an active and enabled Canvas sits on the object or above it (the label is the
// interface's, drawn by the interface walk): the same answer as RootCanvas() != nullptr, but it
// stops at the first canvas instead of going on to the outermost. Types are read from the keys
// each object keeps beside its components, so only a canvas itself is ever loaded.
bool UnderCanvas(const Transform& transform) {
    const void* canvasKey = Canvas::StaticTypeKey();
    for (const Transform* t = &transform; t; t = t->Parent()) {
        const GameObject& object = t->Object();
        const size_t count = object.Components().size();
        for (size_t i = 0; i < count; ++i) {
            if (object.ComponentTypeKey(i) == canvasKey && object.Components()[i]->IsActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace

// A sample's colour is the ribbon's, its alpha fading towards the old end: alpha times the
// point's index over the newest's, packed as PackColor packs a channel. Four samples at a time
// where the processor has 4-wide floats, with the same single-float operations in the same
// order (maxps and minps pick the operand std::max and std::min pick, zeros and NaN included).
void SceneCollector::RibbonColors(RibbonColumns& c, int samples, uint32_t rgb, float alpha, float last) {
    PM_ASSERT(samples <= kMaxRibbonSegments + 1);
    int i = 0;
#if defined(__SSE2__)
    // The last group of four reads defined indices.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&c.index[samples]), _mm_setzero_si128());
    const __m128 opacity = _mm_set1_ps(alpha), newest = _mm_set1_ps(last);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 full = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    const __m128i low = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i < samples; i += 4) {
        const __m128 index = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&c.index[i])));
        const __m128 fade = _mm_div_ps(_mm_mul_ps(opacity, index), newest);
        const __m128 clamped = _mm_min_ps(one, _mm_max_ps(zero, fade));
        const __m128i byte = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, full), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&c.color[i]), _mm_or_si128(low, _mm_slli_epi32(byte, 24)));
    }
#endif
    for (; i < samples; ++i) {
        const float fade = alpha * static_cast<float>(c.index[i]) / last;
        c.color[i] = rgb | (PackColor(Color(0, 0, 0, fade)) & 0xFF000000u);
    }
}

// Segment k runs from sample k to sample k + 1: its side is Cross(b - a, forward) scaled to half
// the width, and it is drawn when that cross product is at least 1e-6 long. Four segments at a
// time where the processor has 4-wide floats; each lane does exactly the single-float
// operations, in the same order, so the vertices come out the same either way.
void SceneCollector::SideVectors(RibbonColumns& c, int segments, Vec3 forward, float halfWidth) {
    int k = 0;
#if defined(__SSE2__)
    // Pad the columns so the last group of four reads defined samples.
    for (int i = segments + 1; i < ((segments + 3) & ~3) + 1; ++i) {
        c.x[i] = c.x[segments], c.y[i] = c.y[segments], c.z[i] = c.z[segments];
    }
    const __m128 fx = _mm_set1_ps(forward.x), fy = _mm_set1_ps(forward.y), fz = _mm_set1_ps(forward.z);
    const __m128 half = _mm_set1_ps(halfWidth), shortest = _mm_set1_ps(1e-6f);
    for (; k < segments; k += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&c.x[k + 1]), _mm_loadu_ps(&c.x[k]));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&c.y[k + 1]), _mm_loadu_ps(&c.y[k]));
        const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&c.z[k + 1]), _mm_loadu_ps(&c.z[k]));
        const __m128 cx = _mm_sub_ps(_mm_mul_ps(dy, fz), _mm_mul_ps(dz, fy));
        const __m128 cy = _mm_sub_ps(_mm_mul_ps(dz, fx), _mm_mul_ps(dx, fz));
        const __m128 cz = _mm_sub_ps(_mm_mul_ps(dx, fy), _mm_mul_ps(dy, fx));
        const __m128 length =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, cx), _mm_mul_ps(cy, cy)), _mm_mul_ps(cz, cz)));
        const __m128 scale = _mm_div_ps(half, length);
        __m128 sx = _mm_mul_ps(cx, scale), sy = _mm_mul_ps(cy, scale), sz = _mm_mul_ps(cz, scale);
        _mm_storeu_ps(&c.sideX[k], sx);
        _mm_storeu_ps(&c.sideY[k], sy);
        _mm_storeu_ps(&c.sideZ[k], sz);
        // The same sides a row per segment, fourth lane 0, for the vertex writer.
        __m128 none = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(sx, sy, sz, none);
        _mm_store_ps(c.sideRow[k], sx);
        _mm_store_ps(c.sideRow[k + 1], sy);
        _mm_store_ps(c.sideRow[k + 2], sz);
        _mm_store_ps(c.sideRow[k + 3], none);
        const int drawn = _mm_movemask_ps(_mm_cmpge_ps(length, shortest));
        for (int lane = 0; lane < 4; ++lane) c.drawn[k + lane] = (drawn >> lane) & 1;
    }
#endif
    for (; k < segments; ++k) {
        const Vec3 a{c.x[k], c.y[k], c.z[k]}, b{c.x[k + 1], c.y[k + 1], c.z[k + 1]};
        const Vec3 side = Cross(b - a, forward);
        const float length = side.Length();
        c.drawn[k] = length >= 1e-6f;
        if (!c.drawn[k]) continue;
        const Vec3 scaled = side * (halfWidth / length);
        c.sideX[k] = scaled.x, c.sideY[k] = scaled.y, c.sideZ[k] = scaled.z;
    }
}

// The quads of a ribbon's drawn segments from `out` on; returns the end. Segment k is drawn as
// a - side, a + side, b + side, b - side for its samples a = k and b = k + 1.
SpriteVertex* SceneCollector::WriteRibbonQuads(const RibbonColumns& c, int segments, float u, float v,
                                               SpriteVertex* out) {
#if defined(__SSE2__)
    // Each vertex is its row (x, y, z, u) plus or minus the side (whose fourth lane is 0, so u
    // comes through unchanged), then its sample's v and colour.
    static_assert(sizeof(SpriteVertex) == 24 && offsetof(SpriteVertex, u) == 12 && offsetof(SpriteVertex, v) == 16);
    (void)u, (void)v;
    for (int k = 0; k < segments; ++k) {
        if (!c.drawn[k]) continue;
        const __m128 a = _mm_load_ps(c.pointRow[k]), b = _mm_load_ps(c.pointRow[k + 1]);
        const __m128 side = _mm_load_ps(c.sideRow[k]);
        char* w = reinterpret_cast<char*>(out);
        _mm_storeu_ps(reinterpret_cast<float*>(w), _mm_sub_ps(a, side));
        std::memcpy(w + 16, &c.tail[k], 8);
        _mm_storeu_ps(reinterpret_cast<float*>(w + 24), _mm_add_ps(a, side));
        std::memcpy(w + 40, &c.tail[k], 8);
        _mm_storeu_ps(reinterpret_cast<float*>(w + 48), _mm_add_ps(b, side));
        std::memcpy(w + 64, &c.tail[k + 1], 8);
        _mm_storeu_ps(reinterpret_cast<float*>(w + 72), _mm_sub_ps(b, side));
        std::memcpy(w + 88, &c.tail[k + 1], 8);
        out += 4;
    }
#else
    for (int k = 0; k < segments; ++k) {
        if (!c.drawn[k]) continue;
        const float ax = c.x[k], ay = c.y[k], az = c.z[k], bx = c.x[k + 1], by = c.y[k + 1], bz = c.z[k + 1];
        const float sx = c.sideX[k], sy = c.sideY[k], sz = c.sideZ[k];
        const uint32_t ca = c.color[k], cb = c.color[k + 1];
        out[0] = {ax - sx, ay - sy, az - sz, u, v, ca};
        out[1] = {ax + sx, ay + sy, az + sz, u, v, ca};
        out[2] = {bx + sx, by + sy, bz + sz, u, v, cb};
        out[3] = {bx - sx, by - sy, bz - sz, u, v, cb};
        out += 4;
    }
#endif
    return out;
}

Mat4 SceneCollector::ViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.GetTransform();
    Quat r = t.Rotation();
    Vec3 right = r * Vec3::Right(), up = r * Vec3::Up(), forward = r * Vec3::Forward();
    Vec3 eye = t.Position();
    // View space: x right, y up, z forward (into the screen), like GL's clip space.
    Mat4 view = Mat4::Identity();
    const Vec3 axes[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row) {
        view.At(row, 0) = axes[row].x;
        view.At(row, 1) = axes[row].y;
        view.At(row, 2) = axes[row].z;
        view.At(row, 3) = -Dot(axes[row], eye);
    }
    float n = camera.NearClip(), f = camera.FarClip();
    Mat4 projection;
    if (camera.IsOrthographic()) {
        float h = camera.OrthographicSize();
        projection.At(0, 0) = 1.0f / (h * aspect);
        projection.At(1, 1) = 1.0f / h;
        projection.At(2, 2) = 2.0f / (f - n);
        projection.At(2, 3) = -(f + n) / (f - n);
        projection.At(3, 3) = 1;
    } else {
        float focal = 1.0f / std::tan(camera.FieldOfView() * 0.5f * kDegToRad);
        projection.At(0, 0) = focal / aspect;
        projection.At(1, 1) = focal;
        projection.At(2, 2) = (f + n) / (f - n);
        projection.At(2, 3) = -2.0f * f * n / (f - n);
        projection.At(3, 2) = 1;
    }
    return projection * view;
}

void SceneCollector::Collect(World& world, const ScreenInfo& screen, const FontAtlas& font, DrawList& out) {
    out.width = screen.width;
    out.height = screen.height;
    mCameras.clear();
    CollectCameras(world, mCameras);
    for (Camera* camera : mCameras) {
        CameraPass& pass = out.AddCamera();
        Quat r = camera->GetTransform().Rotation();
        pass.right = r * Vec3::Right();
        pass.up = r * Vec3::Up();
        pass.forward = r * Vec3::Forward();
        pass.viewProjection = ViewProjection(*camera, screen.Aspect());
        pass.background = camera->BackgroundColor();
        CollectMeshes(world, *camera, pass);
        CollectTrails(world, *camera, font, pass);
        CollectParticles(world, *camera, font, pass);
        CollectLabels(world, *camera, font, pass);
    }
}

void SceneCollector::CollectMeshes(World& world, const Camera& camera, CameraPass& pass) {
    const uint32_t mask = camera.CullingMask();
    const std::vector<MeshDrawRecord>& records = MeshRenderer::DrawRecords();
    const size_t count = records.size();
    // The records are contiguous; the transforms they point at are not, so ask for those a few
    // records early and let the loads overlap. A transform's first cache line holds its world
    // pose, the second the local pose a riding cube's recompute reads.
    constexpr size_t kAhead = 16;
    // Each mesh's instances are written in place, with room for every record.
    std::array<MeshInstance*, kBuiltInMeshCount> writers;
    for (size_t m = 0; m < writers.size(); ++m) writers[m] = pass.meshes[m].Reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* t = reinterpret_cast<const char*>(records[i + kAhead].transform);
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
        }
        const MeshDrawRecord& record = records[i];
        if (record.world != &world || !record.drawn || (mask & (1u << record.layer)) == 0) continue;
        PM_ASSERT(record.mesh < kBuiltInMeshCount);
        MeshInstance* instance = writers[record.mesh]++;
        record.transform->GetWorldPose(instance->position, instance->rotation, instance->scale);
        instance->color = record.color;
    }
    for (size_t m = 0; m < writers.size(); ++m) pass.meshes[m].Commit(writers[m]);
}

// A ribbon through the points, turned to face the camera.
void SceneCollector::CollectTrails(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass) {
    const float u = font.WhiteU(), v = font.WhiteV();
    // One contiguous table in list order, read front to back; the rows a few ahead are asked
    // for while this one is drawn, since a ribbon reads its row's points out of order.
    const std::vector<TrailRibbon>& ribbons = Trail::Ribbons();
    constexpr size_t kAhead = 3;
    constexpr size_t kRowLines = sizeof(TrailRibbon) / 64;
    const size_t rows = ribbons.size();
    // Nearly every ribbon is on the cubes' layer: ask the camera once per change of layer.
    int layer = 0;
    bool layerVisible = camera.IsLayerVisible(layer);
    for (size_t t = 0; t < rows; ++t) {
        if (t + kAhead < rows) {
            const char* row = reinterpret_cast<const char*>(&ribbons[t + kAhead]);
            for (size_t line = 0; line < kRowLines; ++line) __builtin_prefetch(row + line * 64);
        }
        const TrailRibbon& trail = ribbons[t];
        if (trail.world != &world) continue;
        if (trail.layer != layer) {
            layer = trail.layer;
            layerVisible = camera.IsLayerVisible(layer);
        }
        if (!layerVisible) continue;
        const float halfWidth = trail.width * 0.5f;
        const int count = trail.count;
        const int step = Trail::RibbonStep(count, kMaxRibbonSegments);
        // The sampled points (every step-th from the oldest, and the newest), as columns so each
        // segment's side vector is worked out four at a time.
        RibbonColumns& c = mRibbon;
        int samples = 0;
        for (int i = 0;; i = std::min(i + step, count - 1)) {
            const Vec3 p = trail.Point(i);
            c.x[samples] = p.x, c.y[samples] = p.y, c.z[samples] = p.z;
            c.index[samples] = i;
#if defined(__SSE2__)
            float* row = c.pointRow[samples];
            row[0] = p.x, row[1] = p.y, row[2] = p.z, row[3] = u;
#endif
            ++samples;
            if (i == count - 1) break;
        }
        // Fading towards the old end: only the alpha changes along the ribbon, and each sampled
        // point's colour serves the segment before it and the one after.
        RibbonColors(c, samples, trail.rgb, trail.color.a, static_cast<float>(count - 1));
#if defined(__SSE2__)
        uint32_t vBits;
        std::memcpy(&vBits, &v, 4);
        for (int i = 0; i < samples; ++i) c.tail[i] = vBits | (static_cast<uint64_t>(c.color[i]) << 32);
#endif
        const int segments = samples - 1;
        SideVectors(c, segments, pass.forward, halfWidth);
        SpriteVertex* w = pass.effects.Reserve(static_cast<size_t>(segments) * 4);
        pass.effects.Commit(WriteRibbonQuads(c, segments, u, v, w));
    }
}

namespace {

// A particle is a disc of its size facing the camera: corners p - r - u, p + r - u, p + r + u and
// p - r + u for r and u the camera's right and up times half the size.
SpriteVertex* WriteSparkQuads(const ParticleEffect::DrawView& particles, Vec3 right, Vec3 up, const AtlasRegion& uv,
                              SpriteVertex* out) {
    const int count = particles.count;
#if defined(__SSE2__)
    // The same single-float operations in the same order, a corner's x, y, z in three lanes: its
    // fourth lane comes out +0 and takes the corner's u, then v and the colour follow it. Colours
    // are packed four particles at a time (the arrays are padded to whole groups of four).
    static_assert(sizeof(SpriteVertex) == 24 && offsetof(SpriteVertex, u) == 12 && offsetof(SpriteVertex, v) == 16);
    const __m128 rightRow = _mm_setr_ps(right.x, right.y, right.z, 0), upRow = _mm_setr_ps(up.x, up.y, up.z, 0);
    const __m128 u0 = _mm_setr_ps(0, 0, 0, uv.u0), u1 = _mm_setr_ps(0, 0, 0, uv.u1);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    auto channel = [&](const float* values, int i) {
        const __m128 clamped = _mm_min_ps(one, _mm_max_ps(zero, _mm_loadu_ps(values + i)));
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, full), half));
    };
    uint32_t vBits[2];
    std::memcpy(&vBits[0], &uv.v0, 4);
    std::memcpy(&vBits[1], &uv.v1, 4);
    alignas(16) uint32_t colors[4];
    for (int group = 0; group < count; group += 4) {
        const __m128i packed = _mm_or_si128(
            _mm_or_si128(channel(particles.red, group), _mm_slli_epi32(channel(particles.green, group), 8)),
            _mm_or_si128(_mm_slli_epi32(channel(particles.blue, group), 16),
                         _mm_slli_epi32(channel(particles.alpha, group), 24)));
        _mm_store_si128(reinterpret_cast<__m128i*>(colors), packed);
        const int end = std::min(group + 4, count);
        for (int i = group; i < end; ++i) {
            const __m128 p = _mm_setr_ps(particles.x[i], particles.y[i], particles.z[i], 0);
            const __m128 size = _mm_set1_ps(particles.size[i] * 0.5f);
            const __m128 r = _mm_mul_ps(rightRow, size), u = _mm_mul_ps(upRow, size);
            const __m128 left = _mm_sub_ps(p, r), rightSide = _mm_add_ps(p, r);
            const uint64_t color = static_cast<uint64_t>(colors[i - group]) << 32;
            const uint64_t bottom = vBits[0] | color, top = vBits[1] | color;
            char* w = reinterpret_cast<char*>(out);
            _mm_storeu_ps(reinterpret_cast<float*>(w), _mm_or_ps(_mm_sub_ps(left, u), u0));
            std::memcpy(w + 16, &bottom, 8);
            _mm_storeu_ps(reinterpret_cast<float*>(w + 24), _mm_or_ps(_mm_sub_ps(rightSide, u), u1));
            std::memcpy(w + 40, &bottom, 8);
            _mm_storeu_ps(reinterpret_cast<float*>(w + 48), _mm_or_ps(_mm_add_ps(rightSide, u), u1));
            std::memcpy(w + 64, &top, 8);
            _mm_storeu_ps(reinterpret_cast<float*>(w + 72), _mm_or_ps(_mm_add_ps(left, u), u0));
            std::memcpy(w + 88, &top, 8);
            out += 4;
        }
    }
#else
    for (int i = 0; i < count; ++i) {
        const Vec3 p{particles.x[i], particles.y[i], particles.z[i]};
        const float half = particles.size[i] * 0.5f;
        const Vec3 r = right * half, u = up * half;
        const uint32_t color = PackColor({particles.red[i], particles.green[i], particles.blue[i], particles.alpha[i]});
        const Vec3 p00 = p - r - u, p10 = p + r - u, p11 = p + r + u, p01 = p - r + u;
        out[0] = {p00.x, p00.y, p00.z, uv.u0, uv.v0, color};
        out[1] = {p10.x, p10.y, p10.z, uv.u1, uv.v0, color};
        out[2] = {p11.x, p11.y, p11.z, uv.u1, uv.v1, color};
        out[3] = {p01.x, p01.y, p01.z, uv.u0, uv.v1, color};
        out += 4;
    }
#endif
    return out;
}

}  // namespace

void SceneCollector::CollectParticles(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass) {
    // Round particles: the atlas's disc.
    const AtlasRegion& uv = font.Disc();
    for (const ParticleEffect* effect : ParticleEffect::EnabledEffects()) {
        if (&effect->GetWorld() != &world || effect->AliveCount() == 0) continue;
        if (!camera.IsLayerVisible(effect->Object().Layer())) continue;
        const ParticleEffect::DrawView particles = effect->GetDrawView();
        SpriteVertex* w = pass.effects.Reserve(static_cast<size_t>(particles.count) * 4);
        pass.effects.Commit(WriteSparkQuads(particles, pass.right, pass.up, uv, w));
    }
}

void SceneCollector::CollectLabels(World& world, const Camera& camera, const FontAtlas& font, CameraPass& pass) {
    if (!font.HasFont()) return;
    const std::vector<TextLabel*>& labels = WorldLabelCandidates<TextLabel>();
    // Most labels are the interface's and are skipped after a look at the label, its object and
    // its component keys, each far from the last: ask for the label kAhead * 2 on and the object
    // of the one kAhead on while this one is looked at.
    constexpr size_t kAhead = 2;
    for (size_t l = 0; l < labels.size(); ++l) {
        if (l + kAhead * 2 < labels.size()) __builtin_prefetch(labels[l + kAhead * 2]);
        if (l + kAhead < labels.size()) __builtin_prefetch(&labels[l + kAhead]->Object());
        const TextLabel* label = labels[l];
        if (&label->GetWorld() != &world || label->Text().empty()) continue;
        if (!camera.IsLayerVisible(label->Object().Layer())) continue;
        const GameObject& object = label->Object();
        const Transform& t = label->GetTransform();
        if (object.GetComponent<RectTransform>() && UnderCanvas(t)) continue;
        float scale = t.LossyScale().y;
        if (scale == 0) continue;
        float size = label->FontSize() * std::fabs(scale);
        const float opacity = camera.LabelViewportOpacity(t.Position(), size);
        if (opacity <= 0) continue;
        // The glyphs' places, laid out once for as long as the text, size and alignment stand;
        // each quad's `color` is the index of its run, and the runs' colours are this frame's.
        const LabelLayoutCache::Key key{font.Revision(),
                                        label->Text(),
                                        label->RichText(),
                                        size,
                                        std::fabs(scale),
                                        HorizontalOf(label->Alignment()),
                                        VerticalOf(label->Alignment())};
        mRunColors.clear();
        if (label->RichText()) {
            ParseRichText(label->Text(), label->GetColor(), mRichRuns);
            for (const TextRun& run : mRichRuns) mRunColors.push_back(PackColor(run.color));
        } else {
            mRunColors.push_back(PackColor(label->GetColor()));
        }
        const std::vector<GlyphQuad>* quads = mLabelLayouts.Find(key);
        if (!quads) quads = &mLabelLayouts.Store(key, LayOut(label->Text(), font, key));
        PushLabelQuads(*quads, t.Position(), size, opacity, pass);
    }
}

// Lays out a label's runs with each run's index standing in for its colour (the layout only
// carries colours through to its quads).
const std::vector<GlyphQuad>& SceneCollector::LayOut(std::string_view text, const FontAtlas& font,
                                                     const LabelLayoutCache::Key& key) {
    mRuns.clear();
    if (key.richText) {
        for (const TextRun& run : mRichRuns) {
            const float runSize = run.sizeAbsolute > 0 ? run.sizeAbsolute * key.scale : key.size * run.sizeScale;
            mRuns.push_back({run.text, static_cast<uint32_t>(mRuns.size()), runSize, run.bold});
        }
    } else {
        mRuns.push_back({text, 0, key.size, false});
    }
    TextBox box;
    box.horizontal = key.horizontal;
    box.vertical = key.vertical;
    box.wrap = false;
    return mLayout.Build(font, mRuns, box);
}

// A label's glyphs as billboards at `origin`: a soft drop shadow first, down and to the right,
// so labels read over bright rims, cubes and each other, then the glyphs in their runs' colours
// (mRunColors), faded by `opacity`.
void SceneCollector::PushLabelQuads(const std::vector<GlyphQuad>& quads, Vec3 origin, float size, float opacity,
                                    CameraPass& pass) {
    const float shadow = size * kLabelShadowOffset;
    const Vec3 right = pass.right, up = pass.up;
    // Each run's shadow and glyph colour at this opacity, worked out once for all its glyphs.
    const size_t runs = mRunColors.size();
    mRunColors.resize(runs * 2);
    for (size_t r = 0; r < runs; ++r) {
        const uint32_t color = mRunColors[r];
        const float alpha = static_cast<float>(color >> 24) / 255.0f * opacity;
        mRunColors[runs + r] = PackColor(Color(0, 0, 0, alpha * kLabelShadowAlpha));
        if (opacity < 1) mRunColors[r] = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha * 255.0f + 0.5f) << 24);
    }
    SpriteVertex* w = pass.labels.Reserve(quads.size() * 8);
    for (int layer = 0; layer < 2; ++layer) {
        const float dx = layer == 0 ? shadow : 0, dy = layer == 0 ? -shadow : 0;
        const uint32_t* colors = mRunColors.data() + (layer == 0 ? runs : 0);
        for (const GlyphQuad& q : quads) {
            PM_ASSERT(q.color < runs);
            const uint32_t color = colors[q.color];
            // Each corner is origin + right * x + up * y, summed in that order.
            const Vec3 left = origin + right * (q.x0 + dx), rightEdge = origin + right * (q.x1 + dx);
            const Vec3 bottom = up * (q.y0 + dy), top = up * (q.y1 + dy);
            const Vec3 p00 = left + bottom, p10 = rightEdge + bottom, p11 = rightEdge + top, p01 = left + top;
            w[0] = {p00.x, p00.y, p00.z, q.region.u0, q.region.v0, color};
            w[1] = {p10.x, p10.y, p10.z, q.region.u1, q.region.v0, color};
            w[2] = {p11.x, p11.y, p11.z, q.region.u1, q.region.v1, color};
            w[3] = {p01.x, p01.y, p01.z, q.region.u0, q.region.v1, color};
            w += 4;
        }
    }
    pass.labels.Commit(w);
}

}  // namespace pm
