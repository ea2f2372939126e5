// The part of an image a fill shows: the fan the renderer draws, checked by its area and by
// which quarter of the image it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/ui_collector.h"
#include "platform/ui/image.h"

using namespace pm;

namespace {

// Each table row sets up an Image, has UiCollector::FillPolygon write its fan into one shared
// vector, and measures that fan in two ways: Area gives how much is shown, and Covers samples one
// point that must be shown and one that must not. Both are needed, since a fill from the wrong
// side still has the right area and only the points tell it apart. Coordinates are fractions of
// the image with y upward, so a full fill has area 1.
float Area(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Shoelace sum: the modulo joins the last point to the first, and an empty polygon skips
        // the loop and gives 0.
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Inside the fan (a star-shaped polygon about its first point), by triangle.
bool Covers(const std::vector<Vec2>& fan, Vec2 p) {
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p), d3 = cross(fan[i + 1], fan[0], p);
        bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        // Mixed signs put p outside this triangle. Accepting either single sign makes the winding
        // irrelevant, and a zero counts as inside, so points on an edge are covered.
        if (!(negative && positive)) return true;
    }
    return false;
}

TEST(UiFill, FillsCoverTheRightPartOfTheImage) {
    struct Case {
        ImageFillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        // A full fill leaves no point of the image uncovered, so that row takes its outside point,
        // (2, 2), off the image.
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {ImageFillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {ImageFillMethod::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {ImageFillMethod::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        // From the bottom, clockwise: the bottom-left quarter first.
        {ImageFillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {ImageFillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {ImageFillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {ImageFillMethod::Radial360, 0, true, 0.75f, 0.75f, {0.8f, 0.8f}, {0.8f, 0.2f}},
        {ImageFillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {ImageFillMethod::Radial90, 0, true, 1.0f, 1.0f, {0.9f, 0.9f}, {2, 2}},
        {ImageFillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
    };
    std::vector<Vec2> fan;
    for (const Case& c : cases) {
        Image image;
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        UiCollector::FillPolygon(image, fan);
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " cw " : " ccw ") << c.amount);
        EXPECT_NEAR(Area(fan), c.area, 1e-4f);
        EXPECT_TRUE(Covers(fan, c.inside));
        EXPECT_FALSE(Covers(fan, c.outside));
    }
    Image empty;
    empty.SetFillAmount(0);
    // The fan still holds the last row's points here, so this passes only if FillPolygon clears
    // it.
    UiCollector::FillPolygon(empty, fan);
    EXPECT_TRUE(fan.empty()) << "an empty fill draws nothing";
}

}  // namespace
