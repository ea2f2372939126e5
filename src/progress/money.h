// Money arithmetic. A balance is a signed 32-bit count of coins; every conversion from a float
// amount cuts toward zero (2.9 -> 2, -2.9 -> -2). Nothing here wraps around: a sum or an amount
// beyond 32 bits stops at the limit instead of turning a rich player's balance negative.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pm {

// Whole coins of `amount`, cut toward zero and kept within 32 bits; NaN is 0.
inline int32_t TruncateMoney(double amount) {
    if (std::isnan(amount)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    double whole = std::trunc(amount);
    if (whole <= kMin) return std::numeric_limits<int32_t>::min();
    if (whole >= kMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

// balance + change, held at the 32-bit limits.
inline int32_t AddMoney(int32_t balance, int32_t change) {
    return TruncateMoney(static_cast<double>(balance) + static_cast<double>(change));
}

}  // namespace pm
