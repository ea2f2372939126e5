// The attribution event tokens by level number (AdjustEventsID), read from the publisher's
// setting file (Constants::ADJUST_EVENTS_ID_FILE):
//
//   {"AdjustEventsID": {"10": "abc123", "20": "def456", ...}}
//
// Keys are the level numbers of Constants::AdjustEventsIDLevels; each token is six lower-case
// letters or digits. An entry that breaks a rule is left out with one line naming the file and
// the key; a missing or unreadable file gives no tokens (one line), so no attribution event is
// sent.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/json.h"

namespace pm {

using AdjustEventTokens = std::vector<std::pair<int, std::string>>;

bool IsValidAdjustEventToken(std::string_view token);

// Entries in file order; `source` names the file in log lines.
AdjustEventTokens ParseAdjustEventsID(const Json& json, std::string_view source);
AdjustEventTokens LoadAdjustEventsID(const std::filesystem::path& file);

}  // namespace pm
