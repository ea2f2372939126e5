#include "platform/render/ui_collector.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// A rectangle and the part of the atlas it shows, linearly mapped.
struct Patch {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

void PushVertex(std::vector<SpriteVertex>& out, float x, float y, float u, float v, uint32_t color) {
    out.push_back({x, y, 0, u, v, color});
}

// Draws `p` cut to the clip rectangle, with its texture coordinates cut alike.
void PushPatch(std::vector<SpriteVertex>& out, Patch p, float cx0, float cy0, float cx1, float cy1, uint32_t color) {
    float x0 = std::max(p.x0, cx0), x1 = std::min(p.x1, cx1), y0 = std::max(p.y0, cy0), y1 = std::min(p.y1, cy1);
    if (x1 <= x0 || y1 <= y0) return;
    auto u = [&](float x) { return p.x1 > p.x0 ? p.u0 + (p.u1 - p.u0) * (x - p.x0) / (p.x1 - p.x0) : p.u0; };
    auto v = [&](float y) { return p.y1 > p.y0 ? p.v0 + (p.v1 - p.v0) * (y - p.y0) / (p.y1 - p.y0) : p.v0; };
    PushVertex(out, x0, y0, u(x0), v(y0), color);
    PushVertex(out, x1, y0, u(x1), v(y0), color);
    PushVertex(out, x1, y1, u(x1), v(y1), color);
    PushVertex(out, x0, y1, u(x0), v(y1), color);
}

// Where a ray from `p` (inside or on the unit square) at `degrees` leaves the square.
Vec2 SquareExit(Vec2 p, float degrees) {
    float dx = std::cos(degrees * kDegToRad), dy = std::sin(degrees * kDegToRad);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - p.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -p.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - p.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -p.y / dy);
    if (t > 1e8f) t = 0;
    return {p.x + dx * t, p.y + dy * t};
}

// A fan about `pivot` from `start` degrees through `sweep` degrees (negative = clockwise),
// with a point at every square corner it passes so the edges stay straight.
void RadialFan(Vec2 pivot, float start, float sweep, std::vector<Vec2>& out) {
    out.push_back(pivot);
    out.push_back(SquareExit(pivot, start));
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float cornerAngles[4];
    int cornerCount = 0;
    for (Vec2 c : corners) {
        Vec2 d = c - pivot;
        if (d.Length() < 1e-6f) continue;
        cornerAngles[cornerCount++] = std::atan2(d.y, d.x) * kRadToDeg;
    }
    // Walk the sweep in steps no longer than 90 degrees, stopping at corners on the way.
    float end = start + sweep;
    float direction = sweep < 0 ? -1.0f : 1.0f;
    float at = start;
    while ((end - at) * direction > 1e-4f) {
        float next = end;
        for (int i = 0; i < cornerCount; ++i) {
            // The corner's angle, unwrapped to lie just ahead of `at` along the sweep.
            float ahead = std::fmod((cornerAngles[i] - at) * direction, 360.0f);
            if (ahead < 0) ahead += 360.0f;
            if (ahead > 1e-4f && ahead < (next - at) * direction) next = at + ahead * direction;
        }
        if ((next - at) * direction > 90.0f) next = at + 90.0f * direction;
        out.push_back(SquareExit(pivot, next));
        at = next;
    }
}

}  // namespace

void UiCollector::FillPolygon(const Image& image, std::vector<Vec2>& out) {
    out.clear();
    float f = image.FillAmount();
    if (f <= 0) return;
    int origin = image.FillOrigin();
    bool clockwise = image.FillClockwise();
    switch (image.FillMethod()) {
        case ImageFillMethod::Horizontal: {
            float x0 = origin == 1 ? 1 - f : 0, x1 = origin == 1 ? 1 : f;
            out = {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
            return;
        }
        case ImageFillMethod::Vertical: {
            float y0 = origin == 1 ? 1 - f : 0, y1 = origin == 1 ? 1 : f;
            out = {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
            return;
        }
        case ImageFillMethod::Radial90: {
            const Vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float inward[4] = {45, -45, -135, 135};
            int o = ((origin % 4) + 4) % 4;
            float start = clockwise ? inward[o] + 45 : inward[o] - 45;
            RadialFan(pivots[o], start, (clockwise ? -90.0f : 90.0f) * f, out);
            return;
        }
        case ImageFillMethod::Radial180: {
            const Vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float inward[4] = {90, 0, -90, 180};
            int o = ((origin % 4) + 4) % 4;
            float start = clockwise ? inward[o] + 90 : inward[o] - 90;
            RadialFan(pivots[o], start, (clockwise ? -180.0f : 180.0f) * f, out);
            return;
        }
        case ImageFillMethod::Radial360: {
            if (f >= 1) {
                out = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                return;
            }
            const float starts[4] = {-90, 0, 90, 180};
            RadialFan({0.5f, 0.5f}, starts[((origin % 4) + 4) % 4], (clockwise ? -360.0f : 360.0f) * f, out);
            return;
        }
    }
}

void UiCollector::Collect(World& world, const ScreenInfo& screen, const FontAtlas& font, DrawList& out) {
    Canvas::CollectCanvases(world, mCanvases);
    for (Canvas* canvas : mCanvases) {
        GameObject& top = canvas->Object();
        // Groups above the canvas fade it too: outermost first, so the innermost ends up last.
        mPath.clear();
        mAbove.clear();
        for (const Transform* t = top.GetTransform().Parent(); t; t = t->Parent()) mAbove.push_back(&t->Object());
        for (auto it = mAbove.rbegin(); it != mAbove.rend(); ++it) PushGroups(**it);
        const TreeWalk walk{screen, canvas, font, out.ui};
        CollectTree(top, RectTransform::FrameAbove(top, screen, canvas), canvas->ScaleFactor(screen), 1, walk);
    }
}

// An object's enabled groups, pushed so that the first of them ends up innermost: that is the
// order a walk up from an element meets them.
void UiCollector::PushGroups(const GameObject& object) {
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if ((*it)->TypeKey() != CanvasGroup::StaticTypeKey() || !(*it)->IsActiveAndEnabled()) continue;
        const auto& group = static_cast<const CanvasGroup&>(**it);
        mPath.push_back({group.Alpha(), group.IgnoreParentGroups()});
    }
}

float UiCollector::PathAlpha() const {
    float alpha = 1;
    for (auto it = mPath.rbegin(); it != mPath.rend(); ++it) {
        alpha *= it->alpha;
        if (it->ignoresParents) break;
    }
    return alpha;
}

// `scale` is the canvas's pixels per canvas unit; `objectScale` the product of the transforms'
// own scales from the canvas down (the rects already include it), so a label or a rounded
// corner shrinks with the button it sits on. Layout and groups are carried down the walk, so no
// element is laid out from the root again.
void UiCollector::CollectTree(GameObject& object, const UiLayoutFrame& parentFrame, float scale, float objectScale,
                              const TreeWalk& walk) {
    if (!object.ActiveInHierarchy()) return;
    if (!object.GetComponent<Canvas>()) objectScale *= std::fabs(object.GetTransform().LocalScale().y);
    // A popped-away element (scaled to nothing) shows nothing, its children included.
    if (objectScale < 1e-3f) return;
    scale *= objectScale;
    const size_t pathDepth = mPath.size();
    PushGroups(object);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const UiLayoutFrame frame = rect ? rect->FrameWithin(parentFrame, walk.screen, walk.root) : parentFrame;
    const Image* image = object.GetComponent<Image>();
    const TextLabel* label = object.GetComponent<TextLabel>();
    bool drawsImage = image && image->Enabled() && image->DrawColor().a > 0;
    bool drawsLabel = label && label->Enabled() && !label->Text().empty();
    if ((drawsImage || drawsLabel) && rect) {
        float alpha = PathAlpha();
        if (alpha > 0) {
            UiRect screenRect = RectTransform::ScreenRectOf(frame, walk.screen, walk.root);
            if (drawsImage) DrawImage(*image, screenRect, scale, alpha, walk.font, walk.out);
            if (drawsLabel) DrawLabel(*label, screenRect, scale, alpha, walk.font, walk.out);
        }
    }
    const float canvasScale = scale / objectScale;
    for (Transform* child : object.GetTransform().Children()) {
        CollectTree(child->Object(), frame, canvasScale, objectScale, walk);
    }
    mPath.resize(pathDepth);
}

void UiCollector::DrawImage(const Image& image, const UiRect& r, float scale, float alpha, const FontAtlas& font,
                            std::vector<SpriteVertex>& out) {
    if (r.width <= 0 || r.height <= 0) return;
    Color c = image.DrawColor();
    uint32_t color = PackColor(c.WithAlpha(c.a * alpha));
    const std::string& sprite = image.Sprite();
    const bool circle = sprite == "Circle";
    const bool rounded = sprite == "Rounded";
    const AtlasRegion& disc = font.Disc();
    const float wu = font.WhiteU(), wv = font.WhiteV();

    FillPolygon(image, mPolygon);
    if (mPolygon.empty()) return;
    const bool rectangular = image.FillMethod() == ImageFillMethod::Horizontal ||
                             image.FillMethod() == ImageFillMethod::Vertical || image.FillAmount() >= 1;
    if (rectangular) {
        // The kept part as a clip rectangle in pixels.
        float cx0 = r.x + mPolygon[0].x * r.width, cy0 = r.y + mPolygon[0].y * r.height;
        float cx1 = r.x + mPolygon[2].x * r.width, cy1 = r.y + mPolygon[2].y * r.height;
        if (circle) {
            PushPatch(out, {r.x, r.y, r.x + r.width, r.y + r.height, disc.u0, disc.v0, disc.u1, disc.v1}, cx0, cy0, cx1,
                      cy1, color);
            return;
        }
        float radius = rounded ? image.CornerRadius() * scale : 0;
        DrawRectangle(r, color, radius, cx0, cy0, cx1, cy1, font, out);
        return;
    }
    // A radial fan; a circle maps it onto the disc, other sprites draw it plain.
    auto vertex = [&](Vec2 q) {
        float u = circle ? disc.u0 + (disc.u1 - disc.u0) * q.x : wu;
        float v = circle ? disc.v0 + (disc.v1 - disc.v0) * q.y : wv;
        return SpriteVertex{r.x + q.x * r.width, r.y + q.y * r.height, 0, u, v, color};
    };
    // Two triangles of the fan to a quad: (centre, i, i + 1) and (centre, i + 1, i + 2).
    for (size_t i = 1; i + 1 < mPolygon.size(); i += 2) {
        out.push_back(vertex(mPolygon[0]));
        out.push_back(vertex(mPolygon[i]));
        out.push_back(vertex(mPolygon[i + 1]));
        out.push_back(vertex(mPolygon[std::min(i + 2, mPolygon.size() - 1)]));
    }
}

// A plain or rounded rectangle (radius in pixels), cut to the clip rectangle.
void UiCollector::DrawRectangle(const UiRect& r, uint32_t color, float radius, float cx0, float cy0, float cx1,
                                float cy1, const FontAtlas& font, std::vector<SpriteVertex>& out) {
    const AtlasRegion& disc = font.Disc();
    const float wu = font.WhiteU(), wv = font.WhiteV();
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) {
        PushPatch(out, {r.x, r.y, r.x + r.width, r.y + r.height, wu, wv, wu, wv}, cx0, cy0, cx1, cy1, color);
        return;
    }
    // Nine patches: quarter discs in the corners, plain colour elsewhere.
    const float xs[4] = {r.x, r.x + radius, r.x + r.width - radius, r.x + r.width};
    const float ys[4] = {r.y, r.y + radius, r.y + r.height - radius, r.y + r.height};
    const float um = (disc.u0 + disc.u1) * 0.5f, vm = (disc.v0 + disc.v1) * 0.5f;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Patch p{xs[i], ys[j], xs[i + 1], ys[j + 1], wu, wv, wu, wv};
            if (i != 1 && j != 1) {
                p.u0 = i == 0 ? disc.u0 : um;
                p.u1 = i == 0 ? um : disc.u1;
                p.v0 = j == 0 ? disc.v0 : vm;
                p.v1 = j == 0 ? vm : disc.v1;
            }
            PushPatch(out, p, cx0, cy0, cx1, cy1, color);
        }
    }
}

void UiCollector::CollectOverlay(const ScreenOverlay& overlay, const FontAtlas& font, DrawList& out) {
    for (int i = 0; i < overlay.BoxCount(); ++i) {
        const ScreenOverlay::Box& b = overlay.GetBox(i);
        DrawRectangle(b.rect, PackColor(b.color), b.cornerRadius, b.rect.x, b.rect.y, b.rect.x + b.rect.width,
                      b.rect.y + b.rect.height, font, out.ui);
    }
    for (int i = 0; i < overlay.TextCount(); ++i) {
        const ScreenOverlay::Text& t = overlay.GetText(i);
        DrawText(t.text, true, t.color, t.size, 1, 1, t.alignment, t.rect, font, out.ui);
    }
}

void UiCollector::DrawLabel(const TextLabel& label, const UiRect& r, float scale, float alpha, const FontAtlas& font,
                            std::vector<SpriteVertex>& out) {
    DrawText(label.Text(), label.RichText(), label.GetColor(), label.FontSize() * scale, scale, alpha,
             label.Alignment(), r, font, out);
}

void UiCollector::DrawText(std::string_view text, bool richText, Color base, float size, float scale, float alpha,
                           TextAlignment alignment, const UiRect& r, const FontAtlas& font,
                           std::vector<SpriteVertex>& out) {
    if (!font.HasFont()) return;
    mRuns.clear();
    if (richText) {
        ParseRichText(text, base, mRichRuns);
        for (const TextRun& run : mRichRuns) {
            float runSize = run.sizeAbsolute > 0 ? run.sizeAbsolute * scale : size * run.sizeScale;
            mRuns.push_back({run.text, PackColor(run.color.WithAlpha(run.color.a * alpha)), runSize, run.bold});
        }
    } else {
        mRuns.push_back({text, PackColor(base.WithAlpha(base.a * alpha)), size, false});
    }
    TextBox box{r.x, r.y, r.width, r.height, 0, 0, true};
    switch (alignment) {
        case TextAlignment::TopLeft:
            box.horizontal = -1;
            box.vertical = 1;
            break;
        case TextAlignment::Top: box.vertical = 1; break;
        case TextAlignment::TopRight:
            box.horizontal = 1;
            box.vertical = 1;
            break;
        case TextAlignment::Left: box.horizontal = -1; break;
        case TextAlignment::Center: break;
        case TextAlignment::Right: box.horizontal = 1; break;
        case TextAlignment::BottomLeft:
            box.horizontal = -1;
            box.vertical = -1;
            break;
        case TextAlignment::Bottom: box.vertical = -1; break;
        case TextAlignment::BottomRight:
            box.horizontal = 1;
            box.vertical = -1;
            break;
    }
    for (const GlyphQuad& q : mLayout.Build(font, mRuns, box)) {
        PushVertex(out, q.x0, q.y0, q.region.u0, q.region.v0, q.color);
        PushVertex(out, q.x1, q.y0, q.region.u1, q.region.v0, q.color);
        PushVertex(out, q.x1, q.y1, q.region.u1, q.region.v1, q.color);
        PushVertex(out, q.x0, q.y1, q.region.u0, q.region.v1, q.color);
    }
}

}  // namespace pm
