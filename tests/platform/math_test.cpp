/*
 * Checks the quaternion helpers by rotating vectors and comparing where they land, within small
 * tolerances for float rounding.
 */
#include <gtest/gtest.h>

#include "platform/base/math.h"

using namespace pm;

TEST(Math, QuaternionYawTurnsForwardToRight) {
    Vec3 v = Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward();
    EXPECT_NEAR(v.x, 1, 1e-6);
    EXPECT_NEAR(v.z, 0, 1e-6);
}

TEST(Math, EulerRoundTrips) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        // Different angle triples can describe one rotation, so both are applied to a vector
        // instead of comparing the angles.
        Vec3 a = Quat::Euler(back) * Vec3{1, 2, 3};
        Vec3 b = Quat::Euler(e) * Vec3{1, 2, 3};
        EXPECT_NEAR(Distance(a, b), 0, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationFacesForward) {
    Vec3 dir = Vec3{1, 0, 1}.Normalized();
    Vec3 f = Quat::LookRotation(dir) * Vec3::Forward();
    EXPECT_NEAR(Distance(f, dir), 0, 1e-5);
}
