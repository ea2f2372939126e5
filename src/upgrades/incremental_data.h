// IncrementalData: the authored table of one upgrade kind (assets/upgrades/incremental_data.json).
//
// Entry i of IncrementalDataRecords describes level i: its value, and the price of buying the
// next level from it. Beyond the last record the value grows by IncreaseValuePerLevel and the
// price by IncreaseMoneyPerLevel per level. Remote price and value lists, where the remote
// configuration has them, take precedence over these tables (see IncrementalManager).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "upgrades/incremental_type.h"

namespace pm {

struct IncrementalDataRecord {
    int needMoney = 0;  // coins to buy the next level from this one
    float value = 0;    // the value at this level
};

struct IncrementalData {
    std::string Name;  // a label for designers
    pm::IncrementalType IncrementalType = pm::IncrementalType::HoleAdd;
    std::vector<IncrementalDataRecord> IncrementalDataRecords;
    float IncreaseValuePerLevel = 1;  // value added per level beyond the last record
    int IncreaseMoneyPerLevel = 5;    // price added per level beyond the last record
    int MaxLevel = 0;                 // the button shows "MAX" from this level on ...
    bool IsInfinity = false;          // ... unless the upgrade has no maximum
};

// The upgrade kinds a level template offers in its panel (carried, not acted on).
struct IncrementalTypesInPanel {
    std::vector<pm::IncrementalType> IncrementalTypes;
};

// Reads the tables file format:
//   {"comment": "...", "tables": [{"Name": "Hole size", "IncrementalType": "HoleSize",
//     "MaxLevel": 4, "IsInfinity": false, "IncreaseValuePerLevel": 0.2,
//     "IncreaseMoneyPerLevel": 5, "IncrementalDataRecords": [{"needMoney": 500, "value": 1}]}]}
// Rules: one table for every kind, each kind once, at least one record per table, no negative
// price, growth or MaxLevel; a missing optional member takes the defaults above. On a broken rule
// returns nothing and `error` names the table and the rule (`source` prefixes it, e.g. a path).
std::optional<std::vector<IncrementalData>> ParseIncrementalDatas(const Json& json, std::string_view source,
                                                                  std::string* error = nullptr);

// Reads and checks a tables file; on failure logs one line naming the file and the rule.
std::optional<std::vector<IncrementalData>> LoadIncrementalDatas(const std::filesystem::path& file);

}  // namespace pm
