#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

using LayoutFrame = UiLayoutFrame;

Vec2 MapToCanvas(const LayoutFrame& f, Vec2 p) { return {f.offset.x + f.scale.x * p.x, f.offset.y + f.scale.y * p.y}; }

// Nearest RectTransform above `object` (objects without one are passed through), or null.
const RectTransform* RectAbove(const GameObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* r = t->Object().GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

Vec2 CanvasSize(const Canvas* root, const ScreenInfo& screen) {
    return root ? root->Size(screen) : Canvas::DefaultSize(screen);
}

LayoutFrame WholeCanvas(const Canvas* root, const ScreenInfo& screen) {
    Vec2 canvasSize = CanvasSize(root, screen);
    return {{0, 0, canvasSize.x, canvasSize.y}, {}, {1, 1}};
}

bool IsRoot(const RectTransform& rt, const Canvas* root) { return root && &root->Object() == &rt.Object(); }

// `rt`'s own frame, given `pf`, the frame its parent lays children out in. The root canvas is the
// whole canvas: its own layout values and scale do not move it.
LayoutFrame FrameIn(const RectTransform& rt, const LayoutFrame& pf, const ScreenInfo& screen, const Canvas* root) {
    if (IsRoot(rt, root)) return WholeCanvas(root, screen);
    const UiRect& p = pf.local;
    Vec2 aMin{p.x + rt.AnchorMin().x * p.width, p.y + rt.AnchorMin().y * p.height};
    Vec2 aMax{p.x + rt.AnchorMax().x * p.width, p.y + rt.AnchorMax().y * p.height};
    Vec2 size = aMax - aMin + rt.SizeDelta();
    Vec2 reference{Lerp(aMin.x, aMax.x, rt.Pivot().x), Lerp(aMin.y, aMax.y, rt.Pivot().y)};
    Vec2 pivot = reference + rt.AnchoredPosition();
    return {{pivot.x - rt.Pivot().x * size.x, pivot.y - rt.Pivot().y * size.y, size.x, size.y}, pf.offset, pf.scale};
}

// The frame `rt`'s children are laid out in: its own frame `f` with its scale applied.
LayoutFrame ChildFrameFrom(const RectTransform& rt, const LayoutFrame& f, const Canvas* root) {
    if (IsRoot(rt, root)) return f;  // a canvas's scale is not layout
    Vec3 s3 = rt.GetTransform().LocalScale();
    Vec2 s{s3.x, s3.y};
    Vec2 pivot{f.local.x + rt.Pivot().x * f.local.width, f.local.y + rt.Pivot().y * f.local.height};
    // p -> pivot + (p - pivot) * s, then the parent's map.
    Vec2 newScale{f.scale.x * s.x, f.scale.y * s.y};
    Vec2 newOffset{f.offset.x + f.scale.x * pivot.x - newScale.x * pivot.x,
                   f.offset.y + f.scale.y * pivot.y - newScale.y * pivot.y};
    return {f.local, newOffset, newScale};
}

LayoutFrame ChildFrame(const RectTransform& rt, const ScreenInfo& screen, const Canvas* root);

LayoutFrame FrameAboveOf(const GameObject& object, const ScreenInfo& screen, const Canvas* root) {
    const RectTransform* parent = RectAbove(object);
    return parent ? ChildFrame(*parent, screen, root) : WholeCanvas(root, screen);
}

// Laid out from the root down to `rt`.
LayoutFrame FrameOf(const RectTransform& rt, const ScreenInfo& screen, const Canvas* root) {
    if (IsRoot(rt, root)) return WholeCanvas(root, screen);
    return FrameIn(rt, FrameAboveOf(rt.Object(), screen, root), screen, root);
}

LayoutFrame ChildFrame(const RectTransform& rt, const ScreenInfo& screen, const Canvas* root) {
    return ChildFrameFrom(rt, FrameOf(rt, screen, root), root);
}

float ScreenScale(const Canvas* root, const ScreenInfo& screen) {
    return root ? root->ScaleFactor(screen) : Canvas::DefaultScaleFactor(screen);
}

UiRect Normalized(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    SetAnchoredPosition({0, 0});
    SetSizeDelta({0, 0});
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        // Canvas is final: its type key tells it apart without a dynamic cast per component.
        for (const auto& c : t->Object().Components()) {
            if (c->TypeKey() == Canvas::StaticTypeKey() && c->IsActiveAndEnabled())
                root = static_cast<Canvas*>(c.get());
        }
    }
    return root;
}

UiRect RectTransform::CanvasRect() const { return CanvasRect(Canvas::ScreenOf(GetWorld())); }

namespace {

// The rectangle of an element whose children's frame is `f` (its own scale included).
UiRect CanvasRectOf(const LayoutFrame& f) {
    return Normalized(MapToCanvas(f, f.local.Min()), MapToCanvas(f, f.local.Max()));
}

UiRect Scaled(const UiRect& r, float k) { return {r.x * k, r.y * k, r.width * k, r.height * k}; }

}  // namespace

UiRect RectTransform::CanvasRect(const ScreenInfo& screen) const {
    return CanvasRectOf(ChildFrame(*this, screen, RootCanvas()));
}

Vec2 RectTransform::CanvasPivotPosition() const {
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    LayoutFrame f = FrameOf(*this, screen, RootCanvas());
    return MapToCanvas(f, {f.local.x + mPivot.x * f.local.width, f.local.y + mPivot.y * f.local.height});
}

UiRect RectTransform::ScreenRect(const ScreenInfo& screen) const {
    const Canvas* root = RootCanvas();
    return Scaled(CanvasRectOf(ChildFrame(*this, screen, root)), ScreenScale(root, screen));
}

UiLayoutFrame RectTransform::FrameWithin(const UiLayoutFrame& parent, const ScreenInfo& screen,
                                         const Canvas* root) const {
    return ChildFrameFrom(*this, FrameIn(*this, parent, screen, root), root);
}

UiLayoutFrame RectTransform::FrameAbove(const GameObject& object, const ScreenInfo& screen, const Canvas* root) {
    return FrameAboveOf(object, screen, root);
}

UiRect RectTransform::ScreenRectOf(const UiLayoutFrame& own, const ScreenInfo& screen, const Canvas* root) {
    return Scaled(CanvasRectOf(own), ScreenScale(root, screen));
}

Vec2 RectTransform::LocalSize() const {
    LayoutFrame f = FrameOf(*this, Canvas::ScreenOf(GetWorld()), RootCanvas());
    return f.local.Size();
}

}  // namespace pm
