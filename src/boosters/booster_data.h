// BoosterData: how many times each booster has been claimed in this galaxy, stored under
// "BoosterData" as {"Levels":[0,2,0,...]}, one entry per BoosterType in enumeration order.
//
// A record with fewer entries is padded with zeros by its owner; extra entries are kept as they
// are (an older or newer build may have more boosters) and never read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct BoosterData {
    std::vector<int32_t> Levels;

    bool operator==(const BoosterData&) const = default;
};

// A stored list longer than this is not a booster record: it is refused, not read.
inline constexpr size_t kMaxStoredBoosterLevels = 256;

// Compact JSON, {"Levels":[...]}.
std::string SerializeBoosterData(const BoosterData& data);

// Nothing when `text` is not a JSON object, "Levels" is not a list of 32-bit integers, or the
// list is longer than kMaxStoredBoosterLevels; `error` (when given) then says why. A missing
// "Levels" reads as an empty list.
std::optional<BoosterData> ParseBoosterData(std::string_view text, std::string* error = nullptr);

}  // namespace pm
