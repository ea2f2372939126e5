/*
 * Samples the easing functions at chosen times and compares them with known values. The named
 * curves go through the free Evaluate, once against a table and once at both ends of the range.
 * EaseCurve is then checked in its three forms: built from keys, wrapping a function, and empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/easing.h"

using namespace pm;

namespace {

// The endpoint test walks this list, so a curve left out of it gets no endpoint check.
const Ease kNamedCurves[] = {Ease::Linear,  Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,
                             Ease::InBack,  Ease::OutBack, Ease::InOutBack, Ease::InExpo,
                             Ease::OutExpo, Ease::InQuart, Ease::OutQuart};

}  // namespace

// Reference values worked out by hand from the published Penner formulas.
TEST(Easing, MatchesReferenceValues) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // OutQuad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375. The InOut curves are sampled on both sides
    // of 0.5 because each half has its own formula.
    const Case cases[] = {
        {Ease::OutBack, 0.5f, 1.0876975}, {Ease::InOutBack, 0.25f, -0.0996818}, {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InExpo, 0.5f, 0.03125},    {Ease::InBack, 0.5f, -0.0876975},     {Ease::InOutBack, 0.75f, 1.0996818},
        {Ease::OutQuad, 0.25f, 0.4375},   {Ease::InOutQuad, 0.25f, 0.125},      {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InQuart, 0.5f, 0.0625},    {Ease::OutQuart, 0.5f, 0.9375},       {Ease::InQuad, 0.5f, 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6) << "ease " << int(c.ease) << " t " << c.t;
    }
}

TEST(Easing, EveryNamedCurveHitsItsEndpointsExactly) {
    for (Ease e : kNamedCurves) {
        // Exact equality matters here: the plain InExpo formula gives 2^-10, about 0.001, at t = 0
        // rather than 0.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << "ease " << int(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << "ease " << int(e);
        // Just inside the ends the curves are continuous (no jump hidden by the exact endpoints).
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.01f) << "ease " << int(e);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.01f) << "ease " << int(e);
    }
}

TEST(Easing, KeyframeCurveInterpolatesLinearlyAndHoldsOutside) {
    // Keys given out of order on purpose.
    EaseCurve curve = EaseCurve::FromKeys({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 2.0f}});
    // Halfway between the keys (0, 0) and (0.5, 2), which are neighbours only once the keys are
    // sorted by time.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.0f);

    EaseCurve function([](float t) { return std::sqrt(t); });
    EXPECT_FLOAT_EQ(function.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.3f), 0.3f);  // empty = linear
}
