// UiRect: an axis-aligned rectangle of the UI, bottom-left origin, y up.
// Units are whatever the caller says: canvas units for layout, pixels for the screen.
#pragma once

#include "platform/base/math.h"

namespace pm {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const UiRect&) const = default;

    // Min edges inclusive, max edges exclusive, so two touching rectangles never both claim a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
};

}  // namespace pm
