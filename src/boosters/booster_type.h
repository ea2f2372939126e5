// The boosters: timed ones (speed, income, golden fish, power, fever, auto tap) and instant ones
// (all holes up a level, an extra hole). MAX counts them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pm {

enum class BoosterType : int32_t {
    SpeedUp = 0,
    Income = 1,
    GoldenFish = 2,
    AllHole = 3,
    ExtraHole = 4,
    Power = 5,
    Fever = 6,
    AutoTap = 7,
    MAX = 8,
};

// "SpeedUp", "Income", ... as written in scripts and reports; MAX has no name.
std::string_view BoosterTypeName(BoosterType type);
std::optional<BoosterType> BoosterTypeFromName(std::string_view name);

}  // namespace pm
