// BoosterRemoteProperties: one booster's remote settings, and the JSON layout of its remote key.
//
//   {"IsActive":true,"ShouldShowValueDiff":false,"Duration":30,"EffectValue":2.0,
//    "OfferLevels":[10,50],"Prices":[-1]}
//
// Reading is forgiving about what is missing and strict about what is there: a member the text
// leaves out stays false, 0 or empty; a member the record does not have is ignored; a member of
// the wrong type (or a list entry that is not a 32-bit integer) makes the whole text unreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct BoosterRemoteProperties {
    bool IsActive = false;             // the booster exists in this run; inactive is never started
    bool ShouldShowValueDiff = false;  // offer panels show the before/after value
    int32_t Duration = 0;              // seconds
    float EffectValue = 0.0f;          // strength; a multiplier for most boosters
    std::vector<int32_t> OfferLevels;  // progress counts that open the offer; [0] shows the HUD button
    std::vector<int32_t> Prices;       // by booster level: 0 free, -1 rewarded video, else coins

    // Price at a booster level: Prices[min(max(level, 0), count - 1)]; the last entry serves every
    // higher level. -1 (a rewarded video, never free coins) when there are no prices.
    int32_t PriceAtLevel(int level) const;

    // An active booster needs at least one price and one offer level to be priced and shown.
    bool IsUsable() const { return !IsActive || (!Prices.empty() && !OfferLevels.empty()); }

    // The first member outside its sane range, null when all are in it: Duration and OfferLevels
    // not negative, EffectValue in 0 .. kMaxEffectValue, Prices not below -1.
    static constexpr float kMaxEffectValue = 1000.0f;
    const char* OutOfRangeMember() const;

    // Compact JSON, members in the order above.
    std::string ToJson() const;

    // Nothing when `text` is not a JSON object or a member has the wrong type; `error` (when
    // given) then says why, e.g. "Prices: expected a list of 32-bit integers".
    static std::optional<BoosterRemoteProperties> FromJson(std::string_view text, std::string* error = nullptr);

    bool operator==(const BoosterRemoteProperties&) const = default;
};

}  // namespace pm
