/*
 * Converts between booster types and their names through one table indexed by the enum value.
 */
#include "boosters/booster_type.h"

#include <array>

namespace pm {

namespace {
constexpr std::array<std::string_view, 8> kNames = {"SpeedUp",   "Income", "GoldenFish", "AllHole",
                                                    "ExtraHole", "Power",  "Fever",      "AutoTap"};
}

std::string_view BoosterTypeName(BoosterType type) {
    auto i = static_cast<size_t>(type);
    // MAX is 8 and gives an empty name; negative values wrap to huge indexes and do too.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<BoosterType> BoosterTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<BoosterType>(i);
    }
    return std::nullopt;
}

}  // namespace pm
