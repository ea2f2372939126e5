// The JSON text writer must give the text nlohmann-json gives, which reads it back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/json_writer.h"

using namespace pm;

TEST(JsonWriter, MatchesTheLibrarysTextAndReadsBack) {
    // Whole numbers keep a fraction, as in "16007.0", so they read back as floating point. The
    // widened 0.3f needs its full double digits, 0.30000001192092896.
    const double doubles[] = {0.0,    16007.0, 0.1,  1e21,  -2.5,   123456789.125, static_cast<double>(0.3f),
                              1e7,    1e15,    1e16, 1e-5,  0.0001, -0.00123,      6.02e23,
                              1e-300, 5e-324,  -0.0, 2.5e15};
    for (double d : doubles) {
        std::string out;
        AppendJsonNumber(out, d);
        EXPECT_EQ(out, nlohmann::json(d).dump()) << d;
    }
    std::string nan;
    AppendJsonNumber(nan, std::numeric_limits<double>::quiet_NaN());
    // JSON has no NaN, so null takes its place.
    EXPECT_EQ(nan, "null");

    const std::string strings[] = {"", "Player", "quote \" back \\ slash", "tab\tnew\nline\x01",
                                   "caf\xC3\xA9 \xF0\x9F\x90\x9F"};
    for (const std::string& s : strings) {
        std::string out;
        AppendJsonString(out, s);
        EXPECT_EQ(out, nlohmann::json(s).dump()) << s;
    }
    std::string broken;
    // The library's dump throws on invalid UTF-8 by default, so this text is checked by parsing
    // it. FF and the unfinished C3 each become one U+FFFD.
    AppendJsonString(broken, "bad \xFF byte \xC3");
    EXPECT_EQ(nlohmann::json::parse(broken).get<std::string>(), "bad \xEF\xBF\xBD byte \xEF\xBF\xBD");

    std::string buffer;
    // The writer places the commas itself: none between a key and its value, one before each later
    // member or element, including after a nested object closes.
    JsonTextWriter w(buffer);
    w.BeginObject();
    w.Key("a");
    w.Int(1);
    w.Key("list");
    w.BeginArray();
    w.BeginObject();
    w.Key("Level");
    w.Int(3);
    w.EndObject();
    w.Bool(false);
    w.EndArray();
    w.Key("s");
    w.String("x");
    w.EndObject();
    EXPECT_EQ(buffer, R"({"a":1,"list":[{"Level":3},false],"s":"x"})");
}
