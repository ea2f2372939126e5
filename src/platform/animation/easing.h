// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
//
//   float k = Evaluate(Ease::OutBack, 0.5f);            // 1.0876975 (overshoots past 1)
//   EaseCurve pop = EaseCurve::FromKeys({{0, 0}, {0.6f, 1.2f}, {1, 1}});
//   float v = pop.Evaluate(0.3f);                       // 0.6 (linear between keys)
//
// The named curves are the usual Penner shapes. Every named curve maps 0 to exactly 0 and 1 to
// exactly 1, so a tween lands on its end value bit for bit. Back curves overshoot by 1.70158
// (InOutBack by 1.70158 * 1.525).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace pm {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InQuart,
    OutQuart,
    Custom,  // uses an EaseCurve; on its own it evaluates as Linear
};

// Eased progress for t in [0, 1]; t outside is clamped.
float Evaluate(Ease ease, float t);

// One point of a keyframe curve: at progress `t` the curve has `value`.
struct CurveKey {
    float t = 0;
    float value = 0;
};

// A user curve: a function, or keys joined by straight lines (flat before the first key and after
// the last). Copies share the curve data, so handing one to many tweens is cheap and never
// allocates. An empty curve is Linear.
class EaseCurve {
public:
    EaseCurve() = default;
    explicit EaseCurve(std::function<float(float)> function);
    explicit EaseCurve(std::vector<CurveKey> keys);  // any order; sorted by t here
    static EaseCurve FromKeys(std::initializer_list<CurveKey> keys) { return EaseCurve(std::vector<CurveKey>(keys)); }

    float Evaluate(float t) const;
    bool IsEmpty() const { return mData == nullptr; }

private:
    struct Data {
        std::function<float(float)> function;
        std::vector<CurveKey> keys;
    };
    std::shared_ptr<const Data> mData;
};

}  // namespace pm
