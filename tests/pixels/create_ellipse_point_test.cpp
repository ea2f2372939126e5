/*
 * Builds a figure-of-eight path from a small radius and checks its eight anchors in world space,
 * in the stored points, the marker transforms and the curve itself. One world step is needed
 * first, because the component builds the path in Start. The same expected table serves both
 * cases, shifted by the ellipse object's position. A second build request after moving the object
 * must change nothing.
 */
#include <gtest/gtest.h>

#include "pixels/create_ellipse_point.h"
#include "platform/animation/path_component.h"
#include "platform/world/world.h"

namespace pm::testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what, size_t i) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " " << i;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what << " " << i;
}

TEST(CreateEllipsePoint, BuildsTheFigureOfEightOnStartThroughItsAnchorsOnce) {
    struct Case {
        Vec3 centre;
        Vec3 pathObject;  // where the receiving path's own object stands
    };
    // Two circles of radius 10 touch at the centre: 17.071 is 10 + 10 * cos 45°, 7.071 is 10 * sin
    // 45° and 20 is the far side. The crossing is listed twice, as entries 3 and 7, since the path
    // goes through it once per loop.
    const std::vector<Vec3> atOrigin = {{17.071f, 0, -7.071f},  {20, 0, 0},  {17.071f, 0, 7.071f},  {0, 0, 0},
                                        {-17.071f, 0, -7.071f}, {-20, 0, 0}, {-17.071f, 0, 7.071f}, {0, 0, 0}};
    // In the second case the path's object stands elsewhere, and entry 1 must still come out at
    // (25, 2, -3).
    for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{5, 2, -3}, {1, 0, 4}}}) {
        World world;
        GameObject& pathObject = world.CreateObject("Path");
        pathObject.GetTransform().SetPosition(c.pathObject);
        PathComponent& path = pathObject.AddComponent<PathComponent>();
        GameObject& object = world.CreateObject("Ellipse");
        object.GetTransform().SetPosition(c.centre);
        CreateEllipsePoint& ellipse = object.AddComponent<CreateEllipsePoint>();
        ellipse.SmallRadius = 10;
        ellipse.path = &path;

        world.Step(1.0f / 60);  // Start builds it
        ASSERT_TRUE(ellipse.IsBuilt());
        ASSERT_EQ(ellipse.EllipsePoints.size(), 8u);
        ASSERT_EQ(ellipse.EllipseTransforms.size(), 8u);
        ASSERT_EQ(path.Path().Anchors().size(), 8u);
        EXPECT_TRUE(path.Path().IsClosed());
        for (size_t i = 0; i < 8; ++i) {
            const Vec3 expected = atOrigin[i] + c.centre;
            ExpectNear(ellipse.EllipsePoints[i], expected, "point", i);
            Transform* marker = ellipse.EllipseTransforms[i].Get();
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->Parent(), &object.GetTransform());
            ExpectNear(marker->Position(), expected, "marker", i);
            // The curve passes through each anchor at its world position.
            ExpectNear(path.PointAtDistance(path.Path().DistanceAtAnchor(i)), expected, "curve", i);
        }

        const std::vector<Vec3> anchors = path.Path().Anchors();
        // A rebuild from here would shift the anchors by 50 and add eight more markers.
        object.GetTransform().SetPosition(c.centre + Vec3(50, 0, 0));
        ellipse.BuildPath();
        EXPECT_EQ(path.Path().Anchors(), anchors) << "built once per component";
        EXPECT_EQ(object.GetTransform().ChildCount(), 8);
    }
}

}  // namespace
}  // namespace pm::testing
