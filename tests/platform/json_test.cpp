// Plain records: members missing or of the wrong type keep their defaults.
#include <gtest/gtest.h>

#include "platform/base/json.h"

using namespace pm;

TEST(Json, FieldsReadForgivinglyAndWriteInOrder) {
    auto parsed = ParseJson(R"({"Coin": 12, "Big": 5000000000, "Name": 3, "Rate": 2, "On": true})");
    ASSERT_TRUE(parsed);
    // The nonzero defaults show that a refused read leaves its target alone: big stays 7 because
    // 5000000000 is above the 32-bit maximum of 2147483647, and missing stays 9.
    int coin = 0, big = 7, missing = 9;
    std::string name = "Player";
    float rate = 0;
    bool on = false;
    EXPECT_TRUE(ReadField(*parsed, "Coin", coin));
    EXPECT_FALSE(ReadField(*parsed, "Big", big)) << "does not fit 32 bits";
    EXPECT_FALSE(ReadField(*parsed, "Name", name)) << "wrong type";
    EXPECT_FALSE(ReadField(*parsed, "Nope", missing));
    EXPECT_TRUE(ReadField(*parsed, "Rate", rate)) << "an integer is a fine float";
    EXPECT_TRUE(ReadField(*parsed, "On", on));
    EXPECT_EQ(coin, 12);
    EXPECT_EQ(big, 7);
    EXPECT_EQ(name, "Player");
    EXPECT_EQ(missing, 9);
    EXPECT_FLOAT_EQ(rate, 2.0f);
    EXPECT_TRUE(on);

    Json out;
    // The keys are written in reverse alphabetical order, so a JSON type that sorts its members
    // would fail the comparison. The first write also turns the empty value into an object.
    WriteField(out, "Zeta", 1);
    WriteField(out, "Alpha", 2);
    EXPECT_EQ(out.dump(), R"({"Zeta":1,"Alpha":2})");

    std::string error;
    // The text stops where a value is due, so parsing must fail and fill in the message.
    EXPECT_FALSE(ParseJson("{\"a\": ", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Json, NestingPastTheLimitIsRefusedBeforeParsing) {
    const int limit = pm::kMaxJsonDepth;
    struct Case {
        std::string text;
        bool parses;
    };
    // The limit itself is allowed: that many nested arrays parse and one more is refused. Quoted
    // brackets don't count, so 10000 of them in a string still parse.
    const Case cases[] = {
        {std::string(limit, '[') + std::string(limit, ']'), true},
        {std::string(limit + 1, '[') + std::string(limit + 1, ']'), false},
        {std::string(100000, '['), false},  // would overflow the parser's stack
        {"{\"a\":" + std::string(limit + 1, '[') + "\"]]]\"" + std::string(limit + 1, ']') + "}", false},
        {"[\"" + std::string(10000, '[') + "\"]", true},  // brackets in a string do not nest
        {"[\"\\\"[[[[\"]", true},                         // nor after an escaped quote
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(pm::ParseJson(c.text, &error).has_value(), c.parses) << c.text.substr(0, 40);
        if (!c.parses) { EXPECT_FALSE(error.empty()); }
    }
}
