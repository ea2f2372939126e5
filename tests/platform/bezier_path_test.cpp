/*
 * Checks a curve laid through anchor points and looked up by the distance travelled along it.
 * Expected values come from geometry where the shape is simple (a line, a circle, two loops
 * crossing at the origin), and otherwise from a second route to the same answer: the cursor lookup
 * must equal the plain one, and WrapDistance must equal fmod. The rest covers what happens past
 * the ends, anchor lists that describe no proper curve, the vertex budget, and the listeners told
 * when the anchors are replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/animation/bezier_path.h"

using namespace pm;

namespace {

// Anchors go round the xz plane, starting at (radius, 0, 0). The first is not repeated at the end,
// because a closed path adds the joining segment itself.
std::vector<Vec3> Ring(int count, float radius) {
    std::vector<Vec3> anchors;
    for (int i = 0; i < count; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        anchors.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    return anchors;
}

// Two loops of radius 10 meeting at the origin, where the path crosses itself.
std::vector<Vec3> FigureOfEight() {
    // The loops are centred at x = 10 and x = -10; 17.071 is 10 + 10 * cos 45 and 7.071 is 10 *
    // sin 45. The origin appears twice, as anchors 3 and 7, and is passed in a different direction
    // each time.
    return {{17.071f, 0, -7.071f},  {20, 0, 0},  {17.071f, 0, 7.071f},  {0, 0, 0},
            {-17.071f, 0, -7.071f}, {-20, 0, 0}, {-17.071f, 0, 7.071f}, {0, 0, 0}};
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what = "") {
    // One distance is compared instead of three coordinates, so a miss gives one message with both
    // points. A NaN coordinate makes the distance NaN and fails as well.
    EXPECT_NEAR(Distance(actual, expected), 0.0f, tolerance)
        << what << " got (" << actual.x << ", " << actual.y << ", " << actual.z << ") want (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

}  // namespace

TEST(BezierPath, StraightTwoAnchorPathIsMeasuredInLocalUnits) {
    BezierPath path({{0, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    ExpectNear(path.PointAtDistance(2.5f), {2.5f, 0, 0}, 1e-4f);
    ExpectNear(path.PointAtDistance(7.3f), {7.3f, 0, 0}, 1e-4f);
    // Time runs from 0 to 1 over the whole length, so a quarter is 2.5 of the 10 units.
    ExpectNear(path.PointAtTime(0.25f), {2.5f, 0, 0}, 1e-4f);
    ExpectNear(path.DirectionAtDistance(5.0f, EndOfPath::Loop), {1, 0, 0}, 1e-5f);
    ExpectNear(path.RotationAtDistance(5.0f, EndOfPath::Loop) * Vec3::Forward(), {1, 0, 0}, 1e-5f);
}

// Each row walks the 10-unit straight path past one of its ends.
TEST(BezierPath, EndOfPathModesOnStraightPath) {
    BezierPath path({{0, 0, 0}, {10, 0, 0}}, false);
    struct Case {
        float distance;
        EndOfPath end;
        float x;     // expected position along the line
        float dirX;  // expected direction of travel
    };
    // Loop wraps: 23 - 2 * 10 = 3. Reverse repeats every 20 units and walks back over the second
    // ten: 19 is 1 facing back, while 25 is 5 facing forward again. Stop holds the position at the
    // end but still faces along the path.
    const Case cases[] = {
        {11, EndOfPath::Loop, 1, 1},     {-1, EndOfPath::Loop, 9, 1},     {23, EndOfPath::Loop, 3, 1},
        {11, EndOfPath::Reverse, 9, -1}, {-1, EndOfPath::Reverse, 1, -1}, {25, EndOfPath::Reverse, 5, 1},
        {19, EndOfPath::Reverse, 1, -1}, {11, EndOfPath::Stop, 10, 1},    {-1, EndOfPath::Stop, 0, 1},
        {4, EndOfPath::Stop, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d=" << c.distance << " mode=" << static_cast<int>(c.end));
        ExpectNear(path.PointAtDistance(c.distance, c.end), {c.x, 0, 0}, 1e-4f);
        ExpectNear(path.DirectionAtDistance(c.distance, c.end), {c.dirX, 0, 0}, 1e-4f);
    }
}

TEST(BezierPath, EndOfPathModesOnClosedRing) {
    BezierPath ring(Ring(12, 5.0f), true);
    const float L = ring.Length();
    ExpectNear(ring.PointAtDistance(L + 1, EndOfPath::Loop), ring.PointAtDistance(1), 1e-3f, "loop +");
    ExpectNear(ring.PointAtDistance(-1, EndOfPath::Loop), ring.PointAtDistance(L - 1), 1e-3f, "loop -");
    // Even on a closed path Reverse turns round at the join: one unit past the end is one unit
    // before it, with the direction flipped.
    ExpectNear(ring.PointAtDistance(L + 1, EndOfPath::Reverse), ring.PointAtDistance(L - 1), 1e-3f, "reverse");
    ExpectNear(ring.DirectionAtDistance(L + 1, EndOfPath::Reverse), -ring.DirectionAtDistance(L - 1, EndOfPath::Loop),
               1e-4f, "reverse faces back");
    // On a closed ring both the start and the end are anchor 0, so Stop gives the same point on
    // either side.
    ExpectNear(ring.PointAtDistance(L + 1, EndOfPath::Stop), ring.Anchors()[0], 1e-4f, "stop end");
    ExpectNear(ring.PointAtDistance(-1, EndOfPath::Stop), ring.Anchors()[0], 1e-4f, "stop start");
}

// A walker's cursor only saves the search: every walk (small steps, jumps, going back, new laps,
// past either end, a cursor from somewhere else) gives exactly the points of the plain lookup.
TEST(BezierPath, CursorLookupGivesExactlyThePlainPoint) {
    const BezierPath ring(Ring(12, 5.0f), true);
    const BezierPath open(FigureOfEight(), false);
    const BezierPath shortLine({{0, 0, 0}, {1, 0, 0}}, false);
    for (const BezierPath* path : {&ring, &open, &shortLine}) {
        const float L = path->Length();
        for (EndOfPath end : {EndOfPath::Loop, EndOfPath::Reverse, EndOfPath::Stop}) {
            SCOPED_TRACE(::testing::Message() << "length " << L << " mode " << static_cast<int>(end));
            // One cursor is carried through the whole walk, as a moving object would carry it, and
            // a fresh one is used for each path and mode.
            PathCursor cursor;
            // Step 0 is already a jump of 0.61 L, so the first lookup is at 0.11 L. The 400 steps
            // cover about nine lengths, which takes the cursor through many laps or turns.
            float d = -0.5f * L;
            for (int i = 0; i < 400; ++i) {
                // Mostly small steps, now and then a jump ahead or back.
                const float step = i % 37 == 0 ? 0.61f * L : i % 53 == 0 ? -0.3f * L : 0.013f * L;
                d += step;
                const Vec3 plain = path->PointAtDistance(d, end);
                const Vec3 walked = path->PointAtDistance(d, end, cursor);
                // Compared with == and no tolerance: the cursor may change how the segment is
                // found, but not the point worked out from it.
                ASSERT_TRUE(plain.x == walked.x && plain.y == walked.y && plain.z == walked.z) << "at " << d;
            }
            // These cursors do not belong to this position, and the largest index is far beyond
            // the vertices. The lookup has to check the index and the lap count before relying on
            // them.
            for (std::size_t stale : {std::size_t{0}, std::size_t{1}, path->VertexCount() - 1, std::size_t{1} << 30}) {
                for (std::int64_t laps : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{7}, std::int64_t{1} << 40}) {
                    PathCursor c{stale, laps};
                    // At 5.37 lengths each mode lands somewhere different: Loop at 0.37 L, Reverse
                    // at 0.63 L on the way back, and Stop at the end.
                    const float at = 5.37f * L;
                    const Vec3 walked = path->PointAtDistance(at, end, c);
                    const Vec3 plain = path->PointAtDistance(at, end);
                    EXPECT_TRUE(plain.x == walked.x && plain.y == walked.y && plain.z == walked.z)
                        << "cursor " << stale << " laps " << laps;
                }
            }
        }
    }
}

// Wrapping with a kept lap count is fmod to the bit, whatever lap count it is handed: across
// many laps, at exact multiples (where fmod gives +0), far out, for zeros of either sign, and
// for the cases it hands to fmod (negative, not finite, a modulus of zero).
TEST(BezierPath, WrapDistanceIsFmodToTheBit) {
    // Bytes are compared because == treats +0 and -0 as equal, and the sign of zero is part of
    // what must match.
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (float m : {31.4159f, 0.1f, 3.0f, 1e-3f, 7e5f}) {
        std::int64_t laps = 0;
        float x = 0.0f;
        for (int i = 0; i < 20000; ++i) {
            // Most steps stay within a lap or move to the next one, but every 97th jumps 3.3 laps,
            // so the kept count must be able to advance by several at once.
            x += i % 97 == 0 ? 3.3f * m : 0.0173f * m;
            ASSERT_TRUE(sameBits(WrapDistance(x, m, laps), std::fmod(x, m))) << x << " mod " << m;
        }
        for (float k : {1.0f, 2.0f, 12.0f, 1024.0f}) {
            // The walk ends more than a thousand laps out and its count is kept, so k = 1 also
            // tests a count that is far too high.
            const float exact = k * m;
            ASSERT_TRUE(sameBits(WrapDistance(exact, m, laps), std::fmod(exact, m))) << exact << " mod " << m;
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, m;
        std::int64_t laps;
    };
    // As with fmod, a negative distance keeps its sign: -7.5 mod 5 is -2.5, so a caller that needs
    // a position on the path must add a lap itself. An infinite modulus returns the distance
    // unchanged.
    for (Case c : std::initializer_list<Case>{{0.0f, 5.0f, 3},
                                              {-0.0f, 5.0f, 0},
                                              {-0.0f, 5.0f, 2},
                                              {-7.5f, 5.0f, 0},
                                              {4.9999995f, 5.0f, 1},
                                              {1e30f, 5.0f, 0},
                                              {3e9f, 0.7f, 12},
                                              {12.0f, 0.0f, 0},
                                              {inf, 5.0f, 0},
                                              {12.0f, inf, 0},
                                              {12.0f, 5.0f, std::int64_t{1} << 50}}) {
        std::int64_t laps = c.laps;
        const float got = WrapDistance(c.x, c.m, laps), want = std::fmod(c.x, c.m);
        // An infinite distance and a modulus of zero both give NaN. NaNs may differ in their bits,
        // so there it is enough that both results are NaN.
        EXPECT_TRUE(sameBits(got, want) || (std::isnan(got) && std::isnan(want))) << c.x << " mod " << c.m;
    }
}

// A ring of evenly spaced anchors is a circle: the length, every point and every tangent.
TEST(BezierPath, RingOfAnchorsTracesCircle) {
    struct Case {
        int anchors;
        float radius;
    };
    const Case cases[] = {{16, 1.0f}, {20, 100.0f}, {64, 3.0f}, {20, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.anchors << " anchors, radius " << c.radius);
        BezierPath ring(Ring(c.anchors, c.radius), true);
        const float circumference = 2.0f * kPi * c.radius;
        EXPECT_NEAR(ring.Length(), circumference, 0.005f * circumference);
        EXPECT_LE(ring.VertexCount(), BezierPath::kMaxVertices);
        float worstRadius = 0.0f, worstTangent = 0.0f, worstUp = 0.0f;
        // Runs to 1000 inclusive, so both the start and the full length, where the lookup wraps,
        // are sampled.
        for (int i = 0; i <= 1000; ++i) {
            float d = ring.Length() * static_cast<float>(i) / 1000.0f;
            Vec3 p = ring.PointAtDistance(d);
            Vec3 dir = ring.DirectionAtDistance(d, EndOfPath::Loop);
            // Divided by the radius, so one bound serves a circle of 0.25 and one of 100 alike.
            worstRadius = std::max(worstRadius, std::fabs(p.Length() - c.radius) / c.radius);
            // The circle is centred on the origin, so its tangent is at right angles to the
            // point's own direction and their dot product should be 0.
            worstTangent = std::max(worstTangent, std::fabs(Dot(dir, p.Normalized())));
            EXPECT_NEAR(dir.Length(), 1.0f, 1e-4f);
            Vec3 up = ring.RotationAtDistance(d, EndOfPath::Loop) * Vec3::Up();
            // The ring is flat, so the rotation may turn but never bank: its up axis has to stay
            // the world's up.
            worstUp = std::max(worstUp, Distance(up, Vec3::Up()));
        }
        EXPECT_LT(worstRadius, 0.001f);
        EXPECT_LT(worstTangent, 0.01f);
        EXPECT_LT(worstUp, 1e-4f);
    }
}

TEST(BezierPath, ClosedJoinIsSmooth) {
    BezierPath path({{0, 0, 0}, {8, 0, 1}, {9, 0, 7}, {2, 0, 6}}, true);
    const float L = path.Length();
    // The samples lie 0.01 before and 0.01 after the join. The headings must agree, and the points
    // can be no more than 0.02 of path apart, within the 0.03 allowed.
    ExpectNear(path.DirectionAtDistance(L - 0.01f, EndOfPath::Loop), path.DirectionAtDistance(0.01f, EndOfPath::Loop),
               0.01f);
    ExpectNear(path.PointAtDistance(L - 0.01f), path.PointAtDistance(0.01f), 0.03f);
}

TEST(BezierPath, CurvePassesThroughEveryAnchor) {
    const std::vector<Vec3> zigzag = {{0, 0, 0}, {3, 0, 1}, {4, 2, 6}, {-2, 0, 9}, {-2.5f, 1, 9.5f}, {30, 0, 9}};
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        BezierPath path(zigzag, closed);
        // Starts below zero so that the first anchor, at distance 0, passes the strict comparison
        // too.
        float previous = -1.0f;
        for (size_t i = 0; i < zigzag.size(); ++i) {
            float d = path.DistanceAtAnchor(i);
            EXPECT_GT(d, previous) << "anchor " << i;
            previous = d;
            // Stop is needed here: the last anchor of the open path is at the full length, which
            // Loop would wrap round to the start.
            ExpectNear(path.PointAtDistance(d, EndOfPath::Stop), zigzag[i], 1e-4f, "anchor");
        }
        // Just the open path ends at its last anchor. A closed one goes on from there back to the
        // first.
        if (!closed) { EXPECT_FLOAT_EQ(path.DistanceAtAnchor(zigzag.size() - 1), path.Length()); }
    }
}

TEST(BezierPath, FigureOfEightCrossesItselfAtOrigin) {
    BezierPath path(FigureOfEight(), true);
    ASSERT_TRUE(std::isfinite(path.Length()));
    EXPECT_GT(path.Length(), 80.0f);  // two loops of radius 10, a little less than 2 * 2*pi*10
    EXPECT_LT(path.Length(), 130.0f);
    for (int i = 0; i <= 500; ++i) {
        float d = path.Length() * static_cast<float>(i) / 500.0f;
        ASSERT_TRUE(IsFinite(path.PointAtDistance(d))) << d;
        ASSERT_NEAR(path.DirectionAtDistance(d, EndOfPath::Loop).Length(), 1.0f, 1e-4f) << d;
    }
    // Anchors 3 and 7 are the two visits to the origin. They are the same point in space but lie
    // about one loop apart in distance, so a lookup by distance can tell them apart.
    float first = path.DistanceAtAnchor(3), second = path.DistanceAtAnchor(7);
    EXPECT_GT(second - first, 20.0f);
    ExpectNear(path.PointAtDistance(first), Vec3::Zero(), 1e-4f, "first pass");
    ExpectNear(path.PointAtDistance(second), Vec3::Zero(), 1e-4f, "second pass");
    // The origin's neighbours lie on one line through it each time, so the curve crosses
    // along those lines, 45 degrees apart, rather than touching.
    ExpectNear(path.DirectionAtDistance(first, EndOfPath::Loop), Vec3{-17.071f, 0, -7.071f}.Normalized(), 1e-4f,
               "first heading");
    // Anchor 7 is the last, so its next neighbour is anchor 0 across the join. The heading runs
    // from (-17.071, 0, 7.071) to (17.071, 0, -7.071).
    ExpectNear(path.DirectionAtDistance(second, EndOfPath::Loop), Vec3{17.071f, 0, -7.071f}.Normalized(), 1e-4f,
               "second heading");
}

// Bad or degenerate anchor lists give a usable path, never NaN.
TEST(BezierPath, DegenerateAnchorsStayFinite) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<Vec3> anchors;
        bool closed;
        float length;  // expected, or < 0 for "just finite and positive"
    };
    // A closed pair is measured out and back, 4 + 4 = 8, and the U-turn is 5 + 5 = 10. The anchor
    // with NaN is dropped, which leaves a line from 0 to 6.
    const std::vector<Case> cases = {
        {"empty", {}, false, 0},
        {"one anchor", {{1, 2, 3}}, true, 0},
        {"all the same", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true, 0},
        {"closed pair", {{0, 0, 0}, {4, 0, 0}}, true, 8},
        {"duplicate neighbours", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}}, false, -1},
        {"duplicate across the join", {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 0}}, true, -1},
        {"U-turn", {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, false, 10},
        {"not finite", {{0, 0, 0}, {nan, 0, 0}, {6, 0, 0}}, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierPath path(c.anchors, c.closed);
        if (c.length >= 0) {
            EXPECT_NEAR(path.Length(), c.length, 1e-3f);
        } else {
            EXPECT_GT(path.Length(), 0.0f);
        }
        // Covers distances before the start, on and next to an anchor, and far beyond the end,
        // including on paths of length 0, where wrapping has nothing to divide by.
        for (float d : {-3.0f, 0.0f, 0.5f, 2.5f, 4.999f, 5.0f, 7.0f, 100.0f}) {
            for (EndOfPath e : {EndOfPath::Loop, EndOfPath::Reverse, EndOfPath::Stop}) {
                ASSERT_TRUE(IsFinite(path.PointAtDistance(d, e))) << d;
                // Even a path without length must give a direction of length 1, since callers
                // build rotations from it.
                ASSERT_NEAR(path.DirectionAtDistance(d, e).Length(), 1.0f, 1e-4f) << d;
            }
        }
    }
    // A single anchor is returned for any distance, and a path without anchors gives the origin.
    EXPECT_EQ(BezierPath({{1, 2, 3}}, false).PointAtDistance(4), (Vec3{1, 2, 3}));
    EXPECT_EQ(BezierPath().PointAtDistance(4), Vec3::Zero());
}

TEST(BezierPath, VertexSpacingFollowsSettingWithinBudget) {
    BezierPath fine({{0, 0, 0}, {10, 0, 0}}, false);
    EXPECT_GE(fine.VertexCount(), 100u);  // 0.1-unit default spacing
    BezierPath coarse({{0, 0, 0}, {10, 0, 0}}, false, {.vertexSpacing = 2.0f});
    // However wide the spacing, a segment keeps its minimum number of steps; the extra vertex is
    // the end point.
    EXPECT_EQ(coarse.VertexCount(), BezierPath::kMinSegmentVertices + 1);
    // The distance falls between stored vertices, so this also shows that the lookup interpolates
    // instead of taking the nearest one.
    ExpectNear(coarse.PointAtDistance(2.5f), {2.5f, 0, 0}, 1e-4f);
    // The circumference is about 628 units, which at the default spacing of 0.1 would ask for some
    // 6280 vertices; the budget has the last word.
    BezierPath huge(Ring(20, 100.0f), true);
    EXPECT_GT(huge.VertexCount(), 1000u);
    EXPECT_LE(huge.VertexCount(), BezierPath::kMaxVertices);
}

TEST(BezierPath, ChangeListenersFireOnRebuildUntilRemoved) {
    BezierPath path({{0, 0, 0}, {1, 0, 0}}, false);
    int first = 0, second = 0, selfRemoving = 0;
    uint64_t firstId = path.AddChangedListener([&] { ++first; });
    uint64_t selfId = 0;
    // `selfId` is captured by reference because the id is known only once AddChangedListener
    // returns. Removing itself during the call must not make the listener after it miss its turn,
    // so `second` is checked as well.
    selfId = path.AddChangedListener([&] {
        ++selfRemoving;
        path.RemoveChangedListener(selfId);
    });
    path.AddChangedListener([&] { ++second; });
    EXPECT_NE(firstId, selfId);

    path.SetAnchors({{0, 0, 0}, {2, 0, 0}}, false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(path.Length(), 2.0f, 1e-4f);

    path.RemoveChangedListener(firstId);
    // Closed this time, so the length is 3 out and 3 back, the 6 that is checked at the end.
    path.SetAnchors({{0, 0, 0}, {3, 0, 0}}, true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(path.IsClosed());

    // A copy has the curve but not the listeners.
    BezierPath copy = path;
    copy.SetAnchors({{0, 0, 0}, {4, 0, 0}}, false);
    // Rebuilding the copy calls none of the original's listeners, and the original keeps its own
    // length.
    EXPECT_EQ(second, 2);
    EXPECT_NEAR(path.Length(), 6.0f, 1e-4f);
}

TEST(BezierPath, ListenerRemovedMidNotificationIsNotCalled) {
    BezierPath path;
    int later = 0;
    uint64_t laterId = 0;
    // Runs first and removes a listener that is still waiting in the same round. The list must be
    // checked again before each call, not fixed when the round starts.
    path.AddChangedListener([&] { path.RemoveChangedListener(laterId); });
    laterId = path.AddChangedListener([&] { ++later; });
    path.SetAnchors({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(later, 0);
}
