/*
 * Holds the constant table that describes each upgrade kind and answers lookups in it by
 * enumeration value or by name. The rows are not in enumeration order, so a second array, filled
 * at compile time, maps a value to its row. Lookups by value go through that array, while lookups
 * by name scan the rows. All of it is constant data, so no call has to come before another.
 */
#include "upgrades/incremental_type.h"

#include <array>

#include "config/remote_config_keys.h"
#include "progress/player_data.h"

namespace pm {

namespace {

namespace Keys = RemoteConfigKeys;
using T = IncrementalType;
using L = PlayerIncrementalData;

// clang-format off
constexpr IncrementalKind kKinds[] = {
//   type            name          level            levelKey      pricesKey                                 valuesKey                                 soldInRow builtInRow
    {T::HoleAdd,    "HoleAdd",    &L::HoleCount,  "HoleCount",  Keys::REMOTE_INCREMENTAL_PRICES_ADDHOLE,   nullptr,                                  true,  true},
    {T::HoleSize,   "HoleSize",   &L::HoleSize,   "HoleSize",   nullptr,                                   nullptr,                                  true,  false},
    {T::Income,     "Income",     &L::Income,     "Income",     Keys::REMOTE_INCREMENTAL_PRICES_INCOME,    Keys::REMOTE_INCREMENTAL_VALUES_INCOME,   true,  true},
    {T::HoleShake,  "HoleShake",  &L::HoleShake,  "HoleShake",  nullptr,                                   nullptr,                                  true,  false},
    {T::HoleSpeed,  "HoleSpeed",  &L::HoleSpeed,  "HoleSpeed",  nullptr,                                   nullptr,                                  true,  false},
    {T::DropSpeed,  "DropSpeed",  &L::DropSpeed,  "DropSpeed",  Keys::REMOTE_INCREMENTAL_PRICES_SPAWNRATE, Keys::REMOTE_INCREMENTAL_VALUES_SPAWNRATE, true,  true},
    {T::Merge,      "Merge",      &L::Merge,      "Merge",      Keys::REMOTE_INCREMENTAL_PRICES_MERGE,     nullptr,                                  false, false},
    {T::NewGalaxy,  "NewGalaxy",  &L::NewGalaxy,  "NewGalaxy",  nullptr,                                   nullptr,                                  true,  true},
    {T::HoleIncome, "HoleIncome", nullptr,        "",           nullptr,                                   nullptr,                                  false, false},
};
// clang-format on

static_assert(std::size(kKinds) == kIncrementalTypeCount, "one row per kind");

// Row index by enumeration value, worked out by the compiler.
constexpr std::array<int, kIncrementalTypeCount> kRowOf = [] {
    std::array<int, kIncrementalTypeCount> rows{};
    // -1 marks a value no row has claimed; left at 0, a missing kind would pass for the first row.
    for (int& r : rows) r = -1;
    // Income has value 5 but sits in the third row, so rows[5] becomes 2.
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) rows[static_cast<size_t>(kKinds[i].type)] = i;
    return rows;
}();

// Since the row count equals the kind count, a kind listed twice leaves another at -1 and stops
// the build here too.
static_assert(
    [] {
        for (int r : kRowOf)
            if (r < 0) return false;
        return true;
    }(),
    "every enumeration value has a row");

}  // namespace

std::span<const IncrementalKind> IncrementalKinds() { return kKinds; }

const IncrementalKind* FindIncrementalKind(IncrementalType type) {
    const auto i = static_cast<size_t>(type);
    // A negative value turns into a huge size_t above, so this one comparison rejects both ends of
    // the range.
    return i < kRowOf.size() ? &kKinds[kRowOf[i]] : nullptr;
}

std::string_view IncrementalTypeName(IncrementalType type) {
    const IncrementalKind* kind = FindIncrementalKind(type);
    return kind ? kind->name : std::string_view{};
}

// The match is exact and case-sensitive; the empty name given for an unknown value matches no row
// and yields nullopt.
std::optional<IncrementalType> IncrementalTypeFromName(std::string_view name) {
    for (const IncrementalKind& kind : kKinds) {
        if (kind.name == name) return kind.type;
    }
    return std::nullopt;
}

}  // namespace pm
