// Canvas: the root of a UI tree.
//
// The canvas's object also carries a RectTransform; everything laid out below it is measured in
// canvas units. The canvas is portrait with a fixed reference width (1080 units by default) and
// a height that follows the screen's aspect, so a 9:21 phone gets a taller canvas than a 9:16
// one and layouts anchored to the top and bottom spread apart instead of being squashed.
//
//   canvas units -> pixels: multiply by ScaleFactor(screen) (= screen width / reference width)
//
// Canvases nested inside another canvas's tree are drawn and hit-tested as part of the outer
// (root) canvas; only root canvases are listed by CollectCanvases and their sort order counts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/ui_rect.h"
#include "platform/world/component.h"

namespace pm {

struct ScreenInfo;
class World;

class Canvas final : public Component {
    PM_COMPONENT(Canvas)
public:
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Width of the canvas in canvas units whatever the screen. Default 1080.
    float ReferenceWidth() const { return mReferenceWidth; }
    void SetReferenceWidth(float width) { mReferenceWidth = width > 0 ? width : kDefaultReferenceWidth; }

    // Higher sort orders draw on top and receive pointer hits first. Default 0.
    int SortOrder() const { return mSortOrder; }
    void SetSortOrder(int order) { mSortOrder = order; }

    // Canvas size in canvas units: (reference width, reference width * height / width).
    Vec2 Size(const ScreenInfo& screen) const;
    // Screen pixels per canvas unit.
    float ScaleFactor(const ScreenInfo& screen) const;
    Vec2 ScreenToCanvas(Vec2 pixels, const ScreenInfo& screen) const;
    Vec2 CanvasToScreen(Vec2 canvas, const ScreenInfo& screen) const;
    // The screen's safe area (the whole screen when it has none) in canvas units.
    UiRect SafeArea(const ScreenInfo& screen) const;

    // Enabled root canvases of `world` (active in the hierarchy, not templates), bottom first:
    // by sort order, then by creation. Clears `out`; allocates nothing once it has capacity.
    static void CollectCanvases(World& world, std::vector<Canvas*>& out);

    // The screen of `world`'s services, or a default portrait 1080 x 1920 screen when the host
    // gave none (tests, tools).
    static const ScreenInfo& ScreenOf(World& world);
    // Size and scale factor of a canvas of the default reference width (elements laid out with
    // no Canvas above them use these).
    static Vec2 DefaultSize(const ScreenInfo& screen);
    static float DefaultScaleFactor(const ScreenInfo& screen);

    // Order of creation, used to break sort-order ties (copies count as new).
    uint64_t CreationIndex() const { return mCreationIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Register();
    void Unregister();

    static constexpr float kDefaultReferenceWidth = 1080;
    float mReferenceWidth = kDefaultReferenceWidth;
    int mSortOrder = 0;
    uint64_t mCreationIndex;
    bool mRegistered = false;
};

}  // namespace pm
