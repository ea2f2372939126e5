/*
 * Converts between screen pixels and canvas units, and lists the root canvases of a world in
 * drawing order. The scale comes from the screen's width alone, while the canvas's height follows
 * the screen's aspect. Canvases enter a registry shared by all worlds when enabled and leave it
 * when disabled or destroyed; CollectCanvases filters and sorts that registry on each call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/services/input.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// Enabled canvases of every world; a canvas joins on enable and leaves on disable or death.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t NextCreationIndex() {
    // Numbers are not reused, so no two canvases tie in CollectCanvases and its order is the same
    // on every call.
    static uint64_t next = 0;
    return next++;
}

bool HasEnabledCanvasAbove(const Canvas& canvas) {
    // Starts at the parent so that the canvas does not find itself. A disabled canvas above does
    // not count, so the nested one then acts as a root.
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent()) {
        for (const auto& c : t->Object().Components()) {
            auto* other = dynamic_cast<const Canvas*>(c.get());
            if (other && other->IsActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace

Canvas::Canvas() : mCreationIndex(NextCreationIndex()) {}

// mRegistered is deliberately not copied: the copy is not in the registry, and a copied true would
// make Register skip it.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      mReferenceWidth(other.mReferenceWidth),
      mSortOrder(other.mSortOrder),
      mCreationIndex(NextCreationIndex()) {}

Canvas::~Canvas() { Unregister(); }

void Canvas::OnEnable() { Register(); }
void Canvas::OnDisable() { Unregister(); }

void Canvas::Register() {
    // A second entry would make CollectCanvases list the canvas twice.
    if (mRegistered) return;
    Registry().push_back(this);
    mRegistered = true;
}

void Canvas::Unregister() {
    if (!mRegistered) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    mRegistered = false;
}

namespace {

// Height per unit of width; a degenerate screen counts as the default portrait 9:16.
float HeightPerWidth(const ScreenInfo& screen) {
    if (screen.width <= 0 || screen.height <= 0) return 1920.0f / 1080.0f;
    return static_cast<float>(screen.height) / static_cast<float>(screen.width);
}

// A 540 x 1170 screen with reference width 1080 gives 1080 x 2340 units.
Vec2 SizeFor(float referenceWidth, const ScreenInfo& screen) {
    return {referenceWidth, referenceWidth * HeightPerWidth(screen)};
}

float ScaleFor(float referenceWidth, const ScreenInfo& screen) {
    // 540 pixels over 1080 units give 0.5. The fallback of 1 keeps the divisions by this scale
    // defined when the screen has no width.
    return screen.width > 0 ? static_cast<float>(screen.width) / referenceWidth : 1.0f;
}

}  // namespace

Vec2 Canvas::Size(const ScreenInfo& screen) const { return SizeFor(mReferenceWidth, screen); }
float Canvas::ScaleFactor(const ScreenInfo& screen) const { return ScaleFor(mReferenceWidth, screen); }
Vec2 Canvas::DefaultSize(const ScreenInfo& screen) { return SizeFor(kDefaultReferenceWidth, screen); }
float Canvas::DefaultScaleFactor(const ScreenInfo& screen) { return ScaleFor(kDefaultReferenceWidth, screen); }

Vec2 Canvas::ScreenToCanvas(Vec2 pixels, const ScreenInfo& screen) const { return pixels / ScaleFactor(screen); }

Vec2 Canvas::CanvasToScreen(Vec2 canvas, const ScreenInfo& screen) const { return canvas * ScaleFactor(screen); }

// Scaling is enough because pixels and canvas units share one origin: at scale 0.5, a safe area
// starting at y 40 starts at 80 units.
UiRect Canvas::SafeArea(const ScreenInfo& screen) const {
    ScreenRect safe = screen.SafeAreaOrFull();
    float k = ScaleFactor(screen);
    return {safe.x / k, safe.y / k, safe.width / k, safe.height / k};
}

void Canvas::CollectCanvases(World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry()) {
        if (&c->GetWorld() != &world || !c->IsActiveAndEnabled()) continue;
        if (HasEnabledCanvasAbove(*c)) continue;
        out.push_back(c);
    }
    // Sort orders 0, 5, 0 in creation order come out as first, third, second.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->mSortOrder != b->mSortOrder) return a->mSortOrder < b->mSortOrder;
        return a->mCreationIndex < b->mCreationIndex;
    });
}

const ScreenInfo& Canvas::ScreenOf(World& world) {
    // Static, so the returned reference stays valid after the call.
    static const ScreenInfo kDefaultScreen;
    const ScreenInfo* screen = world.GetServices().screen;
    return screen ? *screen : kDefaultScreen;
}

}  // namespace pm
