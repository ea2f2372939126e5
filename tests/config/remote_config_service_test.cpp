// The remote-configuration service: the three typed reads and the JSON file a host loads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "config_fixture.h"
#include "platform/services/file_system.h"
#include "support/growth.h"
#include "support/test_directory.h"

using namespace pm;
using pm::test::CapturedLog;

// Checks a store that keeps remote values as texts under their keys and interprets them in typed
// reads, where the caller passes the default with each read. Texts arrive one at a time through
// Set() or all at once through LoadFromFile(), which replaces whatever was there before. A load
// that fails leaves the store empty and returns false; a broken file also logs one line, while a
// missing one stays silent. The last test compares load times at two file sizes.
TEST(RemoteConfigService, IntegerTextsParseAs32BitOrGiveTheDefault) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Whitespace around the number and one leading sign are accepted, but the rest must be digits
    // to the end, so "12abc" does not give 12. The limits are exact: 2147483647 is taken, and
    // 2147483648 gives the default, neither wrapped nor clamped.
    const Case cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"\t12\n", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"abc", -1},
        {"", -1},
        {"  ", -1},
        {"1.0", -1},
        {"1e3", -1},
        {"12abc", -1},
        {"1 2", -1},
        {"+-1", -1},
        {"-", -1},
    };
    RemoteConfigService remote;
    for (const Case& c : cases) {
        // Set() replaces the text stored under the same key, so one service can serve every row.
        remote.Set("N", c.text);
        EXPECT_EQ(remote.GetInt("N", -1), c.expected) << "text \"" << c.text << "\"";
    }
    EXPECT_EQ(remote.GetInt("Absent", 90), 90);
}

TEST(RemoteConfigService, BooleanTextsAreTrueOrFalseInAnyCase) {
    struct Case {
        const char* text;
        int expected;  // 1 true, 0 false, -1 the default
    };
    const Case cases[] = {
        {"true", 1}, {"TRUE", 1}, {"tRuE", 1}, {" true ", 1}, {"false", 0},  {"False", 0},
        {"1", -1},   {"0", -1},   {"yes", -1}, {"", -1},      {"truex", -1}, {"t", -1},
    };
    RemoteConfigService remote;
    for (const Case& c : cases) {
        remote.Set("B", c.text);
        // Each text is read with both defaults. A text that parses gives the same answer twice,
        // while one that does not follows the default; with a single read, "yes" and a default of
        // true would look like a parsed true.
        const bool whenDefaultTrue = remote.GetBool("B", true);
        const bool whenDefaultFalse = remote.GetBool("B", false);
        if (c.expected < 0) {
            EXPECT_TRUE(whenDefaultTrue && !whenDefaultFalse) << "text \"" << c.text << "\" should give the default";
        } else {
            EXPECT_EQ(whenDefaultTrue, c.expected == 1) << "text \"" << c.text << "\"";
            EXPECT_EQ(whenDefaultFalse, c.expected == 1) << "text \"" << c.text << "\"";
        }
    }
    EXPECT_TRUE(remote.GetBool("Absent", true));
}

TEST(RemoteConfigService, TextIsStoredAsIsAndTheDefaultOnlyServesAbsentKeys) {
    RemoteConfigService remote;
    EXPECT_EQ(remote.GetText("K", "fallback"), "fallback");
    remote.Set("K", "");
    EXPECT_EQ(remote.GetText("K", "fallback"), "") << "an empty text is a value";
    // Text reads return the spaces untouched; trimming belongs to the typed reads.
    remote.Set("K", " 1, 2 ");
    EXPECT_EQ(remote.GetText("K", "fallback"), " 1, 2 ");
    remote.Remove("K");
    EXPECT_EQ(remote.GetText("K", "fallback"), "fallback");
}

class RemoteConfigFile : public ::testing::Test {
protected:
    pm::testing::TestDirectory mTemp;
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value. Each call
    // overwrites the same file.
    std::filesystem::path Write(const std::string& text) {
        std::filesystem::path path = mDir / "remote_config.json";
        EXPECT_TRUE(WriteFileAtomic(path, text));
        return path;
    }
    // Depends on mTemp being declared first, since members are initialized in declaration order.
    const std::filesystem::path mDir = mTemp.Path();
};

TEST_F(RemoteConfigFile, ValuesBecomeTheTextsTheServiceWouldHandOver) {
    RemoteConfigService remote;
    // Set before the load to show that loading replaces the stored values and does not merge into
    // them.
    remote.Set("Stale", "gone after a load");
    ASSERT_TRUE(remote.LoadFromFile(Write(R"({
        "StartMoney": "250", "NoThanksTimer": 3, "EffectValue": 2.5, "IsBannerOn": false,
        "Blank": "", "Unset": null,
        "BoosterFeverProperties": {"IsActive": false, "Prices": [5]}
    })")));
    EXPECT_EQ(remote.GetText("StartMoney", "?"), "250");
    // A JSON number is kept as its text, and the typed read below turns it back into an int.
    EXPECT_EQ(remote.GetText("NoThanksTimer", "?"), "3");
    EXPECT_EQ(remote.GetInt("NoThanksTimer", 0), 3);
    EXPECT_EQ(remote.GetText("EffectValue", "?"), "2.5");
    EXPECT_EQ(remote.GetText("IsBannerOn", "?"), "false");
    EXPECT_FALSE(remote.GetBool("IsBannerOn", true));
    EXPECT_EQ(remote.GetText("Blank", "?"), "");
    EXPECT_FALSE(remote.Has("Unset")) << "null means the key has no value";
    // A nested object is written out again without spaces, so its text differs from the file's and
    // can go to a record parser as it is.
    EXPECT_EQ(remote.GetText("BoosterFeverProperties", "?"), R"({"IsActive":false,"Prices":[5]})");
    EXPECT_FALSE(remote.Has("Stale"));
}

TEST_F(RemoteConfigFile, AFileThatIsNotAJsonObjectGivesOneLineAndNoValues) {
    // The brackets are balanced, so only the depth of 100000 arrays is unusual; it must end as an
    // ordinary failure and not exhaust the stack.
    const std::string deep = "{\"StartMoney\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {std::string("[1, 2]"), std::string("{\"StartMoney\": "),
                                    std::string("\"StartMoney\""), std::string(""), deep}) {
        RemoteConfigService remote;
        // A value from before the load must not survive it, which the count of zero below
        // confirms.
        remote.Set("StartMoney", "5");
        CapturedLog log;
        // Shortened because the deep text is over 200000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(remote.LoadFromFile(Write(text)));
        EXPECT_EQ(remote.Count(), 0u);
        ASSERT_EQ(log.lines.size(), 1u) << log.Text();
        EXPECT_NE(log.lines[0].second.find("remote_config.json"), std::string::npos) << "names the file";
    }
}

TEST_F(RemoteConfigFile, AMissingFileIsSimplyNoRemoteValues) {
    RemoteConfigService remote;
    CapturedLog log;
    // The result is false, as for a broken file, so only the empty log tells the two cases apart.
    EXPECT_FALSE(remote.LoadFromFile(mDir / "absent.json"));
    EXPECT_EQ(remote.Count(), 0u);
    EXPECT_TRUE(log.lines.empty()) << log.Text();
}

// A file of a hundred thousand keys (about 2 MB) loads in a time that grows with the file, not
// with its square: five times the keys cost about five times as much (twenty-five if quadratic),
// in any build.
TEST_F(RemoteConfigFile, ManyKeysLoadInTimeThatGrowsWithTheFile) {
    // Writes the given number of keys plus StartMoney, which comes last so that the comma after
    // every generated key stays valid JSON.
    auto writeKeys = [&](int keys, const char* name) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) text += "\"Key" + std::to_string(i) + "\":\"value " + std::to_string(i) + "\",";
        text += "\"StartMoney\":\"250\"}";
        const std::filesystem::path path = mDir / name;
        EXPECT_TRUE(WriteFileAtomic(path, text));
        return path;
    };
    RemoteConfigService remote;
    const std::filesystem::path small = writeKeys(20000, "small.json"), large = writeKeys(100000, "large.json");
    // Both files are written beforehand, so the timed step is only the load, and the size passed
    // in selects the file. The preparation step has nothing to do because each load replaces the
    // previous values.
    const pm::testing::GrowthTimes t = pm::testing::TimeAtTwoSizes(
        20000, 100000, [](int) {}, [&](int keys) { ASSERT_TRUE(remote.LoadFromFile(keys == 20000 ? small : large)); });
    // 100000 generated keys and StartMoney, which also shows that the large file was the last one
    // loaded.
    EXPECT_EQ(remote.Count(), 100001u);
    EXPECT_EQ(remote.GetInt("StartMoney", 0), 250);
    EXPECT_EQ(remote.GetText("Key99999", ""), "value 99999");
    // The limit lies between the two expected ratios, leaving room for timing noise while
    // quadratic growth would still exceed it.
    EXPECT_LT(t.Ratio(), 12.0);
    std::printf("[ figure   ] 100001 remote keys loaded in %.3f s (20001: %.3f s)\n", t.large, t.small);
}
