/*
 * Turns linear progress into eased progress, either by a formula picked per named curve or through
 * a user curve held in shared, immutable data. A user curve asks its function if it has one,
 * otherwise it searches keys that the constructor has already sorted. With no data it returns its
 * input unchanged.
 */
#include "platform/animation/easing.h"

#include <algorithm>
#include <cmath>

namespace pm {
namespace {

// Overshoot of the Back curves (about 10% past the end).
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

}  // namespace

float Evaluate(Ease ease, float tIn) {
    // Exact endpoints for every named curve, whatever the rounding of the formulas below.
    if (tIn <= 0.0f) return 0.0f;
    if (tIn >= 1.0f) return 1.0f;
    const double t = tIn;  // double inside: the formulas subtract nearly equal terms
    double r = t;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom: r = t; break;
        case Ease::InQuad: r = t * t; break;
        case Ease::OutQuad: r = 1.0 - (1.0 - t) * (1.0 - t); break;
        case Ease::InOutQuad: r = t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0; break;
        case Ease::InBack: r = (kBack + 1.0) * t * t * t - kBack * t * t; break;
        case Ease::OutBack: {
            const double u = t - 1.0;
            r = 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
            break;
        }
        case Ease::InOutBack:
            // Each half covers half the range, joined at 0.5. At t = 0.25 the first gives 0.25 *
            // (3.5949 * 0.5 - 2.5949) / 2, about -0.0997: below the start.
            r = t < 0.5
                    ? (std::pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                    : (std::pow(2.0 * t - 2.0, 2.0) * ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) + 2.0) / 2.0;
            break;
        // At t = 0 this would give 2^-10, about 0.00098, so the early return above is what makes
        // the start exact; OutExpo needs the one at 1 likewise.
        case Ease::InExpo: r = std::pow(2.0, 10.0 * t - 10.0); break;
        case Ease::OutExpo: r = 1.0 - std::pow(2.0, -10.0 * t); break;
        case Ease::InQuart: r = t * t * t * t; break;
        case Ease::OutQuart: r = 1.0 - std::pow(1.0 - t, 4.0); break;
    }
    return static_cast<float>(r);
}

EaseCurve::EaseCurve(std::function<float(float)> function)
    : mData(function ? std::make_shared<const Data>(Data{std::move(function), {}}) : nullptr) {}

EaseCurve::EaseCurve(std::vector<CurveKey> keys) {
    if (keys.empty()) return;
    // Stable, so keys sharing a t keep the caller's order and can form a step: at exactly that t,
    // between the outer keys, the last of them wins.
    std::stable_sort(keys.begin(), keys.end(), [](CurveKey a, CurveKey b) { return a.t < b.t; });
    mData = std::make_shared<const Data>(Data{nullptr, std::move(keys)});
}

float EaseCurve::Evaluate(float t) const {
    if (!mData) return t;
    if (mData->function) return mData->function(t);
    const std::vector<CurveKey>& keys = mData->keys;
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, CurveKey k) { return v < k.t; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.t - a.t;
    // With keys (0.6, 1.2) and (1, 1), t = 0.8 is halfway: 1.2 - 0.2 * 0.5 = 1.1.
    return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.t) / span) : b.value;
}

}  // namespace pm
