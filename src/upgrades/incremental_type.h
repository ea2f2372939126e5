// The kinds of upgrade a player buys, and the one table that describes each of them.
//
// Levels count purchases from 0; buttons show level + 1. Everything that is written once per kind
// (its name, its level in the stored record, its remote price and value lists, whether the upgrade
// row may sell it) is a row of IncrementalKinds(); the record, the remote configuration, the
// report and the interface walk that table. A new kind is an enumeration member, a level member
// in PlayerIncrementalData, one row, and its behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pm {

struct PlayerIncrementalData;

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

struct IncrementalKind {
    IncrementalType type;
    std::string_view name;  // "HoleAdd": scripts, reports and content files use it
    // The bought level in the stored record and its key there; null / "" for a kind that has no
    // level of its own (HoleIncome is always level 1).
    int32_t PlayerIncrementalData::*level;
    const char* levelKey;
    // Remote lists by level (keys of the remote configuration); null when the kind prices or values
    // itself from its authored table only.
    const char* pricesKey;
    const char* valuesKey;
    bool soldInRow;   // may have a button in the upgrade row (merge has its own, HoleIncome none)
    bool builtInRow;  // in the row when the layout file names none
};

// Every kind once, in the order of the stored record's levels (kinds without a level last).
std::span<const IncrementalKind> IncrementalKinds();
// The row of a kind; null for a value outside the enumeration.
const IncrementalKind* FindIncrementalKind(IncrementalType type);

// "HoleAdd", "HoleSize", ... as written in scripts and reports.
std::string_view IncrementalTypeName(IncrementalType type);
std::optional<IncrementalType> IncrementalTypeFromName(std::string_view name);

}  // namespace pm
