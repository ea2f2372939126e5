// RectTransform: the rectangle of a UI element, relative to its parent's rectangle.
//
// It sits on a scene object next to the object's Transform; the Transform keeps the hierarchy,
// this keeps the 2D layout data. Units are canvas units (reference pixels of the canvas).
//
//   anchorMin / anchorMax  corners of the anchor box, as fractions of the parent rectangle
//                          (0,0 = bottom-left, 1,1 = top-right); equal values pin a point
//   pivot                  the point of this rectangle that anchoredPosition places, as a
//                          fraction of its own size
//   anchoredPosition       pivot offset from the anchor reference point (the point of the anchor
//                          box at the pivot's fractions; the anchor point itself when anchors meet)
//   sizeDelta              size minus the anchor box size; the size itself when anchors meet
//
// Layout is computed on demand from the element up to its root Canvas, whose rectangle is the
// whole canvas for the current screen. The x and y of each object's Transform local scale scale
// its rectangle, and everything below it, about its pivot: a pressed button that shrinks also
// shrinks its hit area. Transform position and rotation are ignored for UI elements (move them
// through anchoredPosition). An element with no Canvas above it is laid out against a canvas of
// the default reference width for the current screen.
//
// Values change only through setters, so layout can later react to changes without callers
// having to change.
#pragma once

#include "platform/base/math.h"
#include "platform/ui/ui_rect.h"
#include "platform/world/component.h"

namespace pm {

class Canvas;
class GameObject;
struct ScreenInfo;

// Where an element sits during layout: its rectangle in its parent's unscaled space, and the map
// from that space to canvas units, canvas = offset + scale * p (component-wise), which carries
// every ancestor's scale about its pivot.
struct UiLayoutFrame {
    UiRect local;
    Vec2 offset;
    Vec2 scale{1, 1};
};

class RectTransform final : public Component {
    PM_COMPONENT(RectTransform)
public:
    RectTransform() = default;

    Vec2 AnchorMin() const { return mAnchorMin; }
    Vec2 AnchorMax() const { return mAnchorMax; }
    Vec2 Pivot() const { return mPivot; }
    Vec2 AnchoredPosition() const { return mAnchoredPosition; }
    Vec2 SizeDelta() const { return mSizeDelta; }

    void SetAnchorMin(Vec2 anchor) { mAnchorMin = anchor; }
    void SetAnchorMax(Vec2 anchor) { mAnchorMax = anchor; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot) { mPivot = pivot; }
    void SetAnchoredPosition(Vec2 position) { mAnchoredPosition = position; }
    void SetSizeDelta(Vec2 sizeDelta) { mSizeDelta = sizeDelta; }

    // Fills the parent: anchors at its corners, no offset, no extra size.
    void StretchToParent();

    // This element's rectangle in its root canvas's units, scales applied (the screen comes from
    // the world's services). A negative scale mirrors; the rectangle is still reported with a
    // positive width and height.
    UiRect CanvasRect() const;
    UiRect CanvasRect(const ScreenInfo& screen) const;
    // The pivot point in canvas units.
    Vec2 CanvasPivotPosition() const;
    // The same rectangle in screen pixels, bottom-left origin.
    UiRect ScreenRect(const ScreenInfo& screen) const;
    // The outermost enabled Canvas at or above this object, or null.
    Canvas* RootCanvas() const;
    // This element's size in its own (unscaled) units: what children are laid out in.
    Vec2 LocalSize() const;

    // Layout handed down a tree, for walks over many elements of one canvas (the event system's
    // raycast), which would otherwise lay every element out again from the root. The numbers
    // are exactly those of CanvasRect and ScreenRect. `root` is the element's RootCanvas().
    //
    //   UiLayoutFrame f = RectTransform::FrameAbove(canvas.Object(), screen, &canvas);
    //   UiLayoutFrame own = rt.FrameWithin(f, screen, &canvas);  // pass `own` to the children
    //   UiRect onScreen = RectTransform::ScreenRectOf(own, screen, &canvas);
    //
    // The frame this element's children are laid out in, from the one it is laid out in.
    UiLayoutFrame FrameWithin(const UiLayoutFrame& parent, const ScreenInfo& screen, const Canvas* root) const;
    // The frame `object` is laid out in: its nearest RectTransform above, else the whole canvas.
    static UiLayoutFrame FrameAbove(const GameObject& object, const ScreenInfo& screen, const Canvas* root);
    // The screen rectangle of the element whose FrameWithin is `own`.
    static UiRect ScreenRectOf(const UiLayoutFrame& own, const ScreenInfo& screen, const Canvas* root);

private:
    // Defaults: a 100 x 100 box centred on the parent's centre.
    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mAnchoredPosition;
    Vec2 mSizeDelta{100, 100};
};

}  // namespace pm
