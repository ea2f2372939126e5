// Seedable pseudo-random source (xoshiro128**, seeded through splitmix64).
// Game code draws from a Random it is handed, or from DefaultRandom(); it never reads the clock
// or rand(), so a seeded headless run repeats exactly.
#pragma once

#include <cstdint>

namespace pm {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x5049584D41570001ull;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

    // Every seed, zero included, gives a usable sequence.
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    uint64_t NextUInt64();

    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both ends reachable; min > max is allowed (same interval).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    float Value01();
    // Uniform in [0, 1); for angles and anything that must not reach the top.
    float NextFloat();

private:
    uint32_t mState[4] = {};
};

// The process-wide source. Hosts seed it once at start-up (e.g. from --seed).
Random& DefaultRandom();

}  // namespace pm
