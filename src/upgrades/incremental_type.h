// The kinds of upgrade a player buys. Levels count purchases from 0; buttons show level + 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pm {

enum class IncrementalType : int32_t {
    HoleAdd = 0,
    HoleSize = 1,
    HoleShake = 2,
    HoleSpeed = 3,
    DropSpeed = 4,
    Income = 5,
    Merge = 6,
    HoleIncome = 7,
    NewGalaxy = 8,
};

inline constexpr int kIncrementalTypeCount = 9;

// "HoleAdd", "HoleSize", ... as written in scripts and reports.
std::string_view IncrementalTypeName(IncrementalType type);
std::optional<IncrementalType> IncrementalTypeFromName(std::string_view name);

}  // namespace pm
