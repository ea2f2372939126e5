/*
 * Turns one booster record into JSON text and back, and answers price and range questions about
 * it. FromJson parses the text, then passes a fresh record through the typed Read helpers, which
 * share one error string; the first failure ends the chain and the half-filled record is dropped.
 * Range checks are separate: a record that parses may still be refused by OutOfRangeMember, so
 * callers have to ask for it.
 */
#include "config/booster_remote_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/json.h"

namespace pm {

namespace {

// The ways a member can be present with the wrong type. Absent members are fine.
bool ReadBool(const Json& object, const char* key, bool& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        error = std::string(key) + ": expected true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool IsInt32(const Json& value) {
    if (!value.is_number_integer()) return false;
    // Large unsigned values must be compared before any signed conversion: 18446744073709551615
    // read as int64_t would wrap to -1 and pass the test below.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t{INT32_MAX};
    const int64_t v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}

bool ReadInt(const Json& object, const char* key, int32_t& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!IsInt32(*it)) {
        error = std::string(key) + ": expected a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

bool ReadFloat(const Json& object, const char* key, float& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // A non-number becomes NaN, so the single isfinite test rejects it together with numbers too
    // large for a float, such as 1e39.
    const float value = it->is_number() ? static_cast<float>(it->get<double>()) : NAN;
    if (!std::isfinite(value)) {
        error = std::string(key) + ": expected a number";
        return false;
    }
    out = value;
    return true;
}

bool ReadIntList(const Json& object, const char* key, std::vector<int32_t>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    bool ok = it->is_array();
    if (ok)
        for (const Json& entry : *it) ok = ok && IsInt32(entry);
    if (!ok) {
        error = std::string(key) + ": expected a list of 32-bit integers";
        return false;
    }
    // Cleared only after every entry has passed, so a bad list leaves `out` untouched.
    out.clear();
    for (const Json& entry : *it) out.push_back(static_cast<int32_t>(entry.get<int64_t>()));
    return true;
}

}  // namespace

int32_t BoosterRemoteProperties::PriceAtLevel(int level) const {
    // Must come first: with no entries, size() - 1 below would wrap round. With prices {338, 1670,
    // 2350}, level 7 gives index min(7, 2) = 2, so 2350, and level -1 gives 338.
    if (Prices.empty()) return -1;
    const size_t index = level <= 0 ? 0 : static_cast<size_t>(level);
    return Prices[std::min(index, Prices.size() - 1)];
}

const char* BoosterRemoteProperties::OutOfRangeMember() const {
    auto anyBelow = [](const std::vector<int32_t>& list, int32_t lowest) {
        return std::any_of(list.begin(), list.end(), [&](int32_t v) { return v < lowest; });
    };
    if (Duration < 0) return "Duration";
    // Written as a negated "inside" test so that NaN, which fails both comparisons, counts as out
    // of range.
    if (!(EffectValue >= 0 && EffectValue <= kMaxEffectValue)) return "EffectValue";
    if (anyBelow(OfferLevels, 0)) return "OfferLevels";
    if (anyBelow(Prices, -1)) return "Prices";
    return nullptr;
}

std::string BoosterRemoteProperties::ToJson() const {
    Json json = Json::object();
    WriteField(json, "IsActive", IsActive);
    WriteField(json, "ShouldShowValueDiff", ShouldShowValueDiff);
    WriteField(json, "Duration", Duration);
    WriteField(json, "EffectValue", EffectValue);
    WriteField(json, "OfferLevels", OfferLevels);
    WriteField(json, "Prices", Prices);
    return json.dump();
}

std::optional<BoosterRemoteProperties> BoosterRemoteProperties::FromJson(std::string_view text, std::string* error) {
    std::string why;
    std::optional<Json> json = ParseJson(text);
    BoosterRemoteProperties record;
    bool ok = json && json->is_object();
    if (!ok) why = "not a JSON object";
    // The leading `ok` keeps *json from being dereferenced when parsing failed.
    ok = ok && ReadBool(*json, "IsActive", record.IsActive, why) &&
         ReadBool(*json, "ShouldShowValueDiff", record.ShouldShowValueDiff, why) &&
         ReadInt(*json, "Duration", record.Duration, why) && ReadFloat(*json, "EffectValue", record.EffectValue, why) &&
         ReadIntList(*json, "OfferLevels", record.OfferLevels, why) && ReadIntList(*json, "Prices", record.Prices, why);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return record;
}

}  // namespace pm
