/*
 * Checks number shortening, list comparison, random helpers and axis arithmetic against tables of
 * expected results or bounds. Two pieces of global state matter here: the current number culture,
 * which the integer shortener follows and the float one must ignore, and the random generator.
 * Culture changes are confined to a scoped object, and each test that draws random values seeds
 * the generator first, so the results do not depend on test order. The last test builds a small
 * world to check the helpers that accept transforms and images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/base/number_format.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"
#include "util/utilities.h"

using namespace pm;

namespace {

// Restores the invariant culture even when an expectation fails.
struct CommaCulture {
    // The first entry is the decimal separator, as "12,3K" shows. The destructor sets the
    // invariant culture, not the one found on entry, so nested scopes would not bring back the
    // outer culture.
    CommaCulture() { SetCurrentCulture({",", "."}); }
    ~CommaCulture() { SetCurrentCulture(NumberCulture::Invariant()); }
};

}  // namespace

TEST(Utilities, ShortenIntFollowsTheCurrentCulture) {
    struct Case {
        int num;
        const char* invariant;
        const char* comma;
    };
    // Below 10000 the number is printed whole, and from there it is divided by a thousand or a
    // million and rounded to one decimal, dropping a zero decimal. So 12345 becomes 12.345 and
    // then "12.3K". Negative numbers stay below the first threshold, and the largest int still
    // uses M.
    const Case cases[] = {
        {0, "0", "0"},
        {-12345, "-12345", "-12345"},
        {9999, "9999", "9999"},
        {10000, "10K", "10K"},
        {12345, "12.3K", "12,3K"},
        {10050, "10.1K", "10,1K"},  // 10.05f is just above the tie
        {999999, "1000K", "1000K"},
        {999950, "1000K", "1000K"},  // never "1M": the K branch rounds up on its own
        {1000000, "1M", "1M"},
        {1500000, "1.5M", "1,5M"},
        {2000000, "2M", "2M"},
        {2147483647, "2147.5M", "2147,5M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(Utilities::ShortenNumber(c.num), c.invariant);
        // Built after the invariant check and destroyed at the end of each pass, so the next row
        // starts in the invariant culture again.
        CommaCulture comma;
        EXPECT_EQ(Utilities::ShortenNumber(c.num), c.comma);
    }
}

TEST(Utilities, ShortenFloatIsAlwaysInvariant) {
    struct Case {
        float num;
        const char* expected;
    };
    // Small values take at least two digits and a grouping comma, so 7 gives "07" and 1234.5
    // rounds to "1,235". The branch is chosen before rounding: 9999.6 is below 10000 and prints as
    // "10,000", while 10000 itself prints as "10K".
    const Case cases[] = {
        {7, "07"},        {5, "05"},         {0.4f, "00"},      {1234.5f, "1,235"}, {9999.6f, "10,000"}, {10000, "10K"},
        {12345, "12.3K"}, {999950, "1000K"}, {1500000, "1.5M"}, {2000000, "2M"},    {-5, "-05"},
    };
    CommaCulture comma;  // must not leak into the float form
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(Utilities::ShortenNumber(c.num), c.expected);
    }
}

TEST(Utilities, SameWithComparesCountAndMembership) {
    using V = std::vector<int>;
    const V aab{1, 1, 2}, abb{1, 2, 2}, ab{1, 2}, ba{2, 1}, ac{1, 3}, empty;
    // The element type is spelled out because nullptr gives the compiler nothing to deduce it
    // from. Two null lists count as the same, but null never equals a real list.
    EXPECT_TRUE(Utilities::SameWith<int>(nullptr, nullptr));
    EXPECT_FALSE(Utilities::SameWith<int>(nullptr, &ab));
    EXPECT_FALSE(Utilities::SameWith<int>(&ab, nullptr));
    EXPECT_TRUE(Utilities::SameWith(&ab, &ba));
    // Both lists have three elements and each value of one occurs in the other, which is enough to
    // match.
    EXPECT_TRUE(Utilities::SameWith(&aab, &abb));  // multiplicities are not compared
    EXPECT_FALSE(Utilities::SameWith(&ab, &ac));
    // The values are the same, but the sizes are 2 and 3, so the count alone decides.
    EXPECT_FALSE(Utilities::SameWith(&ab, &aab));
    EXPECT_TRUE(Utilities::SameWith(&empty, &empty));
}

// Seven points split the circle into sectors of 51 degrees, the whole part of 360 / 7, with 10
// degrees kept free at both ends. Sector 2 therefore spans 112 to 143 degrees and sector 6 spans
// 316 to 347.
TEST(Utilities, RandomPointOnRangeKeepsEachPointInsideItsSector) {
    UtilitiesVector::SeedRandom(11);
    const float radius = 3.0f;
    const Vec3 centre{100, 5, -100};  // not added to the offsets
    for (int round = 0; round < 300; ++round) {
        std::vector<Vec2> points = Utilities::RandomPointOnRange(centre, radius, 7);
        ASSERT_EQ(points.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(points[i].Length(), radius, 1e-4f);
            // (sin a, cos a): the angle is measured from +y toward +x.
            float degrees = std::atan2(points[i].x, points[i].y) * kRadToDeg;
            // atan2 yields angles from -180 to 180, so points past the half circle come out
            // negative. For example, -40 becomes 320, which lies in sector 6.
            if (degrees < 0) degrees += 360.0f;
            ASSERT_GE(degrees, 51.0f * i + 10.0f - 1e-3f) << "sector " << i;
            ASSERT_LE(degrees, 51.0f * (i + 1) - 10.0f + 1e-3f) << "sector " << i;
        }
    }
    // A count of zero or less gives an empty list.
    EXPECT_TRUE(Utilities::RandomPointOnRange(centre, radius, 0).empty());
    EXPECT_TRUE(Utilities::RandomPointOnRange(centre, radius, -2).empty());
}

TEST(Utilities, RandomPicksAreSeededAndSpread) {
    UtilitiesVector::SeedRandom(5);
    const std::vector<char> list{'a', 'b', 'c'};
    std::string first;
    for (int i = 0; i < 30; ++i) first += Utilities::Random(list);
    // Seeding with the same value again must replay the same 30 picks.
    UtilitiesVector::SeedRandom(5);
    std::string second;
    for (int i = 0; i < 30; ++i) second += Utilities::Random(list);
    EXPECT_EQ(first, second);
    // Thirty picks would miss one of the three letters only about once in 60,000 runs, and the
    // fixed seed makes the outcome repeatable.
    EXPECT_EQ(std::set<char>(first.begin(), first.end()), (std::set<char>{'a', 'b', 'c'}));

    // As with the range form, the centre is not added: the result is an offset of length 2, not a
    // point near (50, 50).
    Vec2 p = Utilities::RandomPointOnCircle({50, 50, 50}, 2.0f);
    EXPECT_NEAR(p.Length(), 2.0f, 1e-5f);
}

TEST(UtilitiesVector, DistanceTwoAxisIgnoresTheThirdAxis) {
    const Vec3 v{1, 2, 3};
    const Vec3 other{4, 6, 100};
    // The gaps are 3 in x and 4 in y, giving 5. The z gap of 97 must not count.
    EXPECT_FLOAT_EQ(UtilitiesVector::DistanceTwoAxis(v, other, AxisT::XY), 5.0f);
    EXPECT_FLOAT_EQ(UtilitiesVector::DistanceTwoAxis(v, {4, -50, 7}, AxisT::XZ), 5.0f);
    EXPECT_FLOAT_EQ(UtilitiesVector::DistanceTwoAxis(v, {9, 5, 7}, AxisT::YZ), 5.0f);
    // A value outside the named axis pairs yields 0.
    EXPECT_EQ(UtilitiesVector::DistanceTwoAxis(v, other, static_cast<AxisT>(7)), 0.0f);
}

TEST(UtilitiesVector, AxisHelpersPickTheNamedComponents) {
    const Vec3 a{1, -2, 5}, b{4, 3, -1};
    EXPECT_EQ(UtilitiesVector::DistanceAnAxis(a, b, Axis::X), 3.0f);
    // The signed form is first minus second: -2 - 3 gives -5 for y, and 5 - (-1) gives 6 for z.
    EXPECT_EQ(UtilitiesVector::DistanceAnAxisNoAbs(a, b, Axis::Y), -5.0f);
    EXPECT_EQ(UtilitiesVector::DistanceAnAxisNoAbs(a, b, Axis::Z), 6.0f);
    EXPECT_EQ(UtilitiesVector::SetOnlyOneAxisVector(a, Axis::Y, 9), Vec3(1, 9, 5));
    EXPECT_EQ(UtilitiesVector::TurnToVector2(a, AxisT::XZ), Vec2(1, 5));
    EXPECT_EQ(UtilitiesVector::TurnToVector2(a, AxisT::YZ), Vec2(-2, 5));
    // The two named axes are kept and the number fills the remaining one: y here, x in the YZ
    // form.
    EXPECT_EQ(UtilitiesVector::VectorXZ(a, 7), Vec3(1, 7, 5));
    EXPECT_EQ(UtilitiesVector::VectorYZ(a, 7), Vec3(7, -2, 5));
}

TEST(UtilitiesVector, RandomLengthUsesWholeBoundsInHundredths) {
    UtilitiesVector::SeedRandom(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 500; ++i) {
        // The end comes first and the start second. Both are cut to whole numbers, so the draw
        // runs from 1.00 to 2.99 in steps of 0.01.
        float unsignedLength = UtilitiesVector::GetRandomLenght(3.9f, 1.7f, false);
        ASSERT_GE(unsignedLength, 1.0f);  // start 1.7 counts as 1
        ASSERT_LT(unsignedLength, 3.0f);  // end 3.9 counts as 3, and is exclusive
        float hundredths = unsignedLength * 100.0f;
        ASSERT_NEAR(hundredths, std::round(hundredths), 1e-3f);

        float signedLength = UtilitiesVector::GetRandomLenght(3.0f, 1.0f, true);
        // With a sign allowed, the start still limits the magnitude, so no value falls between -1
        // and 1. Both signs must turn up within the 500 draws.
        ASSERT_GE(std::fabs(signedLength), 1.0f);
        (signedLength < 0 ? sawNegative : sawPositive) = true;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

namespace pm {
namespace {

TEST(UtilitiesVector, TransformsStandForTheirWorldPositionAndTransparencyKeepsTheColour) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, -2, 5});  // world (11, -2, 5)
    const Transform& a = child.GetTransform();
    // World x is 11, so the distance to 4 is 7. Using the local x of 1 would give 3 instead, which
    // is why the parent is shifted.
    EXPECT_EQ(UtilitiesVector::DistanceAnAxis(a, Vec3{4, 3, -1}, Axis::X), 7.0f);
    EXPECT_EQ(UtilitiesVector::DistanceAnAxis(a, parent.GetTransform(), Axis::X), 1.0f);
    EXPECT_EQ(UtilitiesVector::DistanceAnAxisNoAbs(a, Vec3{4, 3, -1}, Axis::Y), -5.0f);

    Image& image = world.CreateObject("Image").AddComponent<Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1});
    // Only alpha may change; the three colour channels must come back exactly as set.
    Utilities::SetTransparecy(&image, 0.25f);
    EXPECT_EQ(image.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    Utilities::SetTransparecy(nullptr, 0.5f);  // no image: nothing happens
}

}  // namespace
}  // namespace pm
