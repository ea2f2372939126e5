// The designers' summary: booster offer funnels with their rates, money in and out, and lines
// that are not events.
#include <gtest/gtest.h>

#include <string>

#include "app/event_summary.h"

using namespace pm;

namespace {

// Feeds hand-written event lines to the summary and checks its counts, its JSON and its text
// table. Line builds one whole event with its newline; the test joins such lines with a
// transaction and some damaged text, adds them in one call and then reads the results.
std::string Line(const char* name, const char* type, int price = 0) {
    return std::string(R"({"t":1,"service":"publisher","name":")") + name +
           R"(","level":2,"params":{"map_level":0,"type":")" + type + R"(","level":0,"price":)" +
           std::to_string(price) + "}}\n";
}

}  // namespace

TEST(EventSummary, BoosterFunnelsCountEachStepAndTheirRates) {
    EventSummary s;
    std::string text;
    for (int i = 0; i < 4; ++i) text += Line("booster_popup_opened", "SpeedUp");
    for (int i = 0; i < 2; ++i) text += Line("booster_popup_claim_button_tapped", "SpeedUp");
    text += Line("booster_popup_claimed", "SpeedUp");
    for (int i = 0; i < 2; ++i) text += Line("booster_popup_no_thanks_button_tapped", "SpeedUp");
    text += Line("booster_button_tapped", "SpeedUp", 500);
    text += Line("booster_button_claimed", "SpeedUp", 500);
    text +=
        R"({"t":2,"service":"publisher","name":"transaction","level":2,"params":{"type":"Money","amount":-500,"balance":700,"source":"Booster_SpeedUp"}})";
    text += "\n\n";                          // a blank line is not damage
    text += "{\"t\":3,\"service\":\"pub\n";  // torn
    text += R"({"t":"late","service":"x","name":"y","params":{}})"
            "\n";  // not an event
    // Valid JSON but no event object, and without a final newline, so the last line must count
    // even when unterminated.
    text += R"([1,2,3])";
    s.AddText(text);

    // 4 + 2 + 1 + 2 popup lines, 2 button lines and 1 transaction make 12. Skipped lines are
    // counted apart, and blank ones in neither figure.
    EXPECT_EQ(s.lines, 12);
    EXPECT_EQ(s.skipped, 3);
    const Json j = s.ToJson();
    ASSERT_EQ(j["funnels"].size(), 2u);
    const Json& button = j["funnels"][0];
    const Json& popup = j["funnels"][1];
    EXPECT_EQ(button["place"], "button");
    EXPECT_TRUE(button["opened"].is_null());
    EXPECT_EQ(button["claim_rate"], 1.0);
    EXPECT_EQ(popup["place"], "popup");
    EXPECT_EQ(popup["opened"], 4);
    EXPECT_EQ(popup["declined"], 2);
    // 2 taps of 4 openings give 0.5, 1 claim of 2 taps gives 0.5, and 1 claim of 4 openings gives
    // a conversion of 0.25.
    EXPECT_EQ(popup["tap_rate"], 0.5);
    EXPECT_EQ(popup["claim_rate"], 0.5);
    EXPECT_EQ(popup["conversion"], 0.25);
    EXPECT_EQ(j["money"]["sources"][0]["source"], "Booster_SpeedUp");
    EXPECT_EQ(j["money"]["out"], 500);

    const std::string table = s.ToTable();
    EXPECT_NE(table.find("3 bad lines skipped"), std::string::npos) << table;
    EXPECT_NE(table.find("booster  SpeedUp      popup         4       2       1         2       50%        50%"),
              std::string::npos)
        << table;
}
