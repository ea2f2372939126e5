#include "upgrades/incremental_type.h"

#include <array>

namespace pm {

namespace {
constexpr std::array<std::string_view, kIncrementalTypeCount> kNames = {
    "HoleAdd", "HoleSize", "HoleShake", "HoleSpeed", "DropSpeed", "Income", "Merge", "HoleIncome", "NewGalaxy"};
}

std::string_view IncrementalTypeName(IncrementalType type) {
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<IncrementalType> IncrementalTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<IncrementalType>(i);
    }
    return std::nullopt;
}

}  // namespace pm
