/*
 * Turns a 64-bit seed into four 32-bit state words and steps them once per 32-bit draw. The other
 * draws are built on NextUInt, so the same seed and order of calls repeat the same results.
 * DefaultRandom shares one state, so a draw by one caller shifts what the others get.
 */
#include "platform/base/random.h"

namespace pm {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31; k = 0 would shift by 32, which is undefined.
constexpr uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    mState[0] = static_cast<uint32_t>(a);
    mState[1] = static_cast<uint32_t>(a >> 32);
    mState[2] = static_cast<uint32_t>(b);
    mState[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would only ever yield zeros.
    if ((mState[0] | mState[1] | mState[2] | mState[3]) == 0) mState[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t result = RotateLeft(mState[1] * 5, 7) * 9;
    // Saved before mState[1] changes; the steps below depend on their order.
    uint32_t t = mState[1] << 9;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = RotateLeft(mState[3], 11);
    return result;
}

uint64_t Random::NextUInt64() {
    // A separate statement fixes which draw becomes the high half.
    uint64_t hi = NextUInt();
    return (hi << 32) | NextUInt();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the difference can exceed int: -2000000000 to 2000000000 spans 4000000000.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, e.g. 4 for span 6, where low values 0 to 3 are redrawn.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) { return min + (max - min) * Value01(); }

float Random::Value01() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::NextFloat() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

Random& DefaultRandom() {
    static Random random;
    return random;
}

}  // namespace pm
