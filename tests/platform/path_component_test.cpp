// A path in the scene: distances stay local, points follow the object's scale and pose.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/path_component.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

// Returns n evenly spaced points in the XZ plane, starting at (radius, 0, 0). The last one stops a
// step short of the first, because the callers' true argument closes the loop.
std::vector<Vec3> Circle(float radius, int n) {
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
    }
    return points;
}

}  // namespace

TEST(PathComponent, ScalingTheObjectScalesPointsNotDistances) {
    World world;
    GameObject& ring = world.CreateObject("ring");
    auto& path = ring.AddComponent<PathComponent>(Circle(10, 24), true);
    const float length = path.Length();
    // The tolerance is one percent of the length, since a curve through 24 anchors need not match
    // a true circle exactly.
    EXPECT_NEAR(length, 2 * kPi * 10, 0.01 * length);
    Vec3 quarter = path.PointAtDistance(length / 4);
    EXPECT_NEAR(quarter.Length(), 10, 0.05);

    ring.GetTransform().SetLocalScale({3, 3, 3});
    ring.GetTransform().SetPosition({5, 1, 0});
    EXPECT_FLOAT_EQ(path.Length(), length) << "length is measured in the path's own space";
    Vec3 scaled = path.PointAtDistance(length / 4);
    // Scale applies before the shift: a local point (0, 0, 10) would land at (5, 1, 30).
    EXPECT_NEAR(Distance(scaled, Vec3{5, 1, 0} + quarter * 3), 0, 1e-3);
    // A full lap in local units is still a full lap.
    EXPECT_NEAR(Distance(path.PointAtDistance(length), path.PointAtDistance(0)), 0, 1e-3);
}

TEST(PathComponent, CopiesKeepTheirOwnListeners) {
    World world;
    GameObject& tpl = world.CreateTemplate("ring");
    auto& original = tpl.AddComponent<PathComponent>(Circle(5, 8), true);
    int calls = 0;
    original.AddChangedListener([&] { ++calls; });
    GameObject& copy = world.Instantiate(tpl);
    auto* copied = copy.GetComponent<PathComponent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NEAR(copied->Length(), original.Length(), 1e-4);
    // Reshaping the copy must not reach the listener registered on the template's path.
    copied->SetAnchors(Circle(6, 8), true);
    EXPECT_EQ(calls, 0);
    // Shows that the listener does fire for its own path, so the zero above is not just a dead
    // callback.
    original.SetAnchors(Circle(7, 8), true);
    EXPECT_EQ(calls, 1);
}
