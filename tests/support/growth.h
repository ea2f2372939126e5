// How a cost grows with the size of its input, for tests that tell linear work from quadratic
// work in any build: an unoptimised or sanitizer build is many times slower, but alike at both
// sizes, so the ratio holds where a time limit would not. Each size keeps its least time over
// three rounds: on a busy shared machine one slow round at the large size alone was seen to
// push a linear cost past the limit.
//
//   GrowthTimes t = TimeAtTwoSizes(20000, 100000,
//       [&](int n) { WriteFileOf(n); },       // outside the clock
//       [&](int n) { Load(n); });              // timed
//   EXPECT_LT(t.Ratio(), 12.0);                // five times the input: ~5 if linear, ~25 if quadratic
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace pm::testing {

struct GrowthTimes {
    double small = 0;  // seconds, the least of the rounds
    double large = 0;
    double Ratio() const { return large / std::max(small, 1e-6); }
};

inline GrowthTimes TimeAtTwoSizes(int small, int large, const std::function<void(int)>& prepare,
                                  const std::function<void(int)>& work, int rounds = 3) {
    GrowthTimes t{1e300, 1e300};
    for (int round = 0; round < rounds; ++round) {
        for (int n : {small, large}) {
            prepare(n);
            const auto start = std::chrono::steady_clock::now();
            work(n);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double& least = n == small ? t.small : t.large;
            least = std::min(least, seconds);
        }
    }
    return t;
}

}  // namespace pm::testing
