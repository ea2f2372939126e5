// The attribution tokens by level, read from the publisher's setting file: good entries are
// kept in file order, an entry that breaks a rule is left out with one line, and the shipped
// file holds a placeholder for every level.
#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "core/constants.h"
#include "levels/adjust_events_id.h"
#include "support/captured_log.h"

using namespace pm;

TEST(AdjustEventsID, KeepsWellFormedTokensForKnownLevelsAndNamesEveryEntryItDrops) {
    pm::testing::CapturedLog log;
    const Json json = Json::parse(R"({"AdjustEventsID": {
        "20": "abc123", "10": "x9y8z7",
        "15": "abc123", "ten": "abc123", "30": "ABC123", "40": "abc12", "50": 123456, "60": "abc123"}})");
    const AdjustEventTokens tokens = ParseAdjustEventsID(json, "attribution.json");
    EXPECT_EQ(tokens, (AdjustEventTokens{{20, "abc123"}, {10, "x9y8z7"}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    for (const char* key : {"\"15\"", "\"ten\"", "\"30\"", "\"40\"", "\"50\"", "\"60\""}) {
        int named = 0;
        for (const auto& line : log.lines) named += line.second.find(key) != std::string::npos;
        EXPECT_EQ(named, 1) << key;
    }

    EXPECT_TRUE(ParseAdjustEventsID(Json::parse(R"({"AdjustEventsID": []})"), "a.json").empty());
    EXPECT_TRUE(LoadAdjustEventsID("/no/such/attribution.json").empty());
}

TEST(AdjustEventsID, TheShippedSettingHasAPlaceholderForEveryLevel) {
    const AdjustEventTokens tokens = LoadAdjustEventsID(DefaultAssetsDirectory() / Constants::ADJUST_EVENTS_ID_FILE);
    ASSERT_EQ(tokens.size(), Constants::AdjustEventsIDLevels.size());
    for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].first, Constants::AdjustEventsIDLevels[i]);
}
