/*
 * Drives the key-value store, the atomic file write, the log sinks and the random generator, with
 * real files in a temporary directory where files are needed. Store tests follow one path: set
 * values, Flush, then open a second store on the same directory, so the values checked come from
 * disk and not from the first store's memory. CapturedLog collects what is logged while it is in
 * scope, which lets tests count lines as well as read them. The log tests share the process-wide
 * minimum level and sink list, so each puts back what it changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/services/file_system.h"
#include "platform/services/key_value_store.h"
#include "support/captured_log.h"
#include "support/test_directory.h"

using namespace pm;
namespace fs = std::filesystem;

namespace {

using pm::testing::CapturedLog;

class DataDirTest : public ::testing::Test {
protected:
    fs::path Prefs() const { return mDir / "prefs.json"; }
    // ASSERT_TRUE returns only from this helper: after a failed write the test body still runs on,
    // already marked as failed.
    void WriteRaw(const fs::path& path, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(path, text)); }

    pm::testing::TestDirectory mTemp;
    // Initialised from mTemp, so it must stay declared after it: members are constructed in
    // declaration order.
    const fs::path mDir = mTemp.Path();
};

}  // namespace

TEST_F(DataDirTest, RoundTripsStringsAndIntsInInsertionOrder) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(mDir));  // no file yet: a fresh start, not a problem
        store.SetString("PlayerData", R"({"money":12})");
        store.SetInt("SoundState", 1);
        store.SetInt("InterstitialTimer", -40);
        store.SetString("BoosterData", "");
        // Set and deleted before any Flush, so this key must leave no trace in the file.
        store.SetString("Gone", "x");
        store.DeleteKey("Gone");
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }

    // Another reader sees a plain object with the keys in the order they were first set.
    auto file = ReadTextFile(Prefs());
    ASSERT_TRUE(file);
    // ordered_json keeps the order of the file; plain nlohmann::json sorts its keys and would hide
    // a wrong order.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(*file);
    std::vector<std::string> keys;
    for (auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"PlayerData", "SoundState", "InterstitialTimer", "BoosterData"}));
    EXPECT_TRUE(json["SoundState"].is_number_integer());
    EXPECT_TRUE(json["PlayerData"].is_string());

    KeyValueStore store;
    ASSERT_TRUE(store.Open(mDir));
    EXPECT_EQ(store.GetString("PlayerData"), R"({"money":12})");
    EXPECT_EQ(store.GetInt("SoundState", 7), 1);
    EXPECT_EQ(store.GetInt("InterstitialTimer"), -40);
    EXPECT_TRUE(store.HasKey("BoosterData"));
    EXPECT_EQ(store.GetString("BoosterData", "default"), "");
    EXPECT_FALSE(store.HasKey("Gone"));

    // The two kinds do not convert into each other.
    EXPECT_EQ(store.GetInt("PlayerData", 5), 5);
    EXPECT_EQ(store.GetString("SoundState", "none"), "none");

    // The deletion has to reach the disk too, hence the Flush and the second store.
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(mDir));
    EXPECT_FALSE(reopened.HasKey("PlayerData"));
}

TEST_F(DataDirTest, IntegersOutsideThirtyTwoBitsReadAsMissing) {
    // 5000000000 is above 2147483647 and would turn into 705032704 if cut to 32 bits; the default
    // of -1 shows that it is refused instead. The last value is the largest that still fits.
    WriteRaw(Prefs(), R"({"big": 5000000000, "neg": -5000000000, "real": 1.5, "ok": 2147483647})");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(mDir));
    EXPECT_EQ(store.GetInt("big", -1), -1);
    EXPECT_EQ(store.GetInt("neg", -1), -1);
    EXPECT_EQ(store.GetInt("real", -1), -1);
    EXPECT_EQ(store.GetInt("ok", -1), 2147483647);
}

TEST_F(DataDirTest, LeftoverTornTemporaryNeverReplacesGoodFile) {
    WriteRaw(Prefs(), R"({"SoundState": 1})");
    // A process killed mid-flush leaves half a temporary behind.
    {
        // Written with plain stdio, since WriteFileAtomic would not leave a torn file. Its
        // SoundState is 0 against 1 in the good file, so reading the wrong one shows.
        std::FILE* f = std::fopen((mDir / "prefs.json.tmp").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(R"({"SoundState": 0, "Play)", f);
        std::fclose(f);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(mDir));
    EXPECT_EQ(store.GetInt("SoundState"), 1);

    store.SetInt("VibrationState", 0);
    ASSERT_TRUE(store.Flush());
    // The leftover must neither block the new write nor outlive it.
    EXPECT_FALSE(FileExists(mDir / "prefs.json.tmp"));
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(mDir));
    EXPECT_EQ(reopened.GetInt("SoundState"), 1);
    EXPECT_EQ(reopened.GetInt("VibrationState", 9), 0);
}

TEST_F(DataDirTest, FailedFlushKeepsPreviousFile) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(mDir));
    store.SetInt("SoundState", 1);
    ASSERT_TRUE(store.Flush());
    const auto before = ReadTextFile(Prefs());

    // A directory where the temporary must go makes the write fail even when run as root.
    fs::create_directory(mDir / "prefs.json.tmp");
    store.SetInt("SoundState", 0);
    // Starts capturing after the first successful Flush, so the counts below cover only the
    // failing streak and the recovery.
    CapturedLog log;
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_FALSE(store.Flush());
    // One line for the whole streak, saying why.
    ASSERT_EQ(log.CountAtLeast(LogLevel::Error), 1) << log.Text();
    EXPECT_NE(log.lines[0].second.find("Is a directory"), std::string::npos) << log.lines[0].second;
    EXPECT_EQ(store.LastWriteError(), "Is a directory");
    EXPECT_TRUE(store.IsDirty());
    // Compares the optionals whole, so a file that has vanished fails here just as a changed one
    // does.
    EXPECT_EQ(ReadTextFile(Prefs()), before);

    // Once the obstacle is gone the pending change lands, and the log says so once.
    fs::remove(mDir / "prefs.json.tmp");
    ASSERT_TRUE(store.Flush());
    // This Flush succeeds as well but must log nothing, which keeps the total at 2: one error for
    // five failed attempts and one recovery line.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(log.lines.size(), 2u) << log.Text();
    EXPECT_NE(log.lines.back().second.find("works again"), std::string::npos);
    EXPECT_EQ(store.LastWriteError(), "");
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(mDir));
    EXPECT_EQ(reopened.GetInt("SoundState", 9), 0);
}

TEST_F(DataDirTest, AtomicWriteFailuresLeaveNothingBehind) {
    fs::path target = mDir / "no_such_dir" / "prefs.json";
    // A missing parent directory is an error for the caller; it is not created on the way.
    EXPECT_FALSE(WriteFileAtomic(target, "{}"));
    EXPECT_FALSE(FileExists(target));
    EXPECT_FALSE(FileExists(mDir / "no_such_dir"));

    // The rename itself fails when a directory sits at the target: no temporary is left.
    fs::create_directories(mDir / "occupied" / "child");
    EXPECT_FALSE(WriteFileAtomic(mDir / "occupied", "{}"));
    // The child shows that the failed rename left the directory's contents alone.
    EXPECT_TRUE(fs::is_directory(mDir / "occupied" / "child"));
    EXPECT_FALSE(FileExists(mDir / "occupied.tmp"));
}

TEST_F(DataDirTest, UnreadableFileIsKeptAsideAndStoreStartsEmpty) {
    // Brackets match, so this is well-formed JSON and only the depth limit refuses it. A parser
    // that recurses once per level could run out of stack on 100000 levels.
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        const char* reason;  // in the one warning line
    };
    // Covers text that is cut off, text that parses but has no object at the top, and nesting that
    // is too deep. In the fifth case a readable PlayerData stands beside the deep value, yet the
    // file is refused as a whole and nothing is salvaged from it.
    const Case cases[] = {
        {"{\"PlayerData\": \"abc", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"", "not valid JSON"},
        {"\"PlayerData\"", "not a JSON object"},
        {R"({"PlayerData": "x", "Deep": )" + deepArray + "}", "nested deeper than 256"},
        {deepArray, "nested deeper than 256"},
        {"{\"a\": 1} trailing", "not valid JSON"},
    };
    // All cases share one directory, so the copies pile up and the case number is also the
    // expected suffix: the seventh case ends in prefs.json.corrupt-7.
    int n = 0;
    for (const Case& c : cases) {
        // Shortened because the deep cases are over 200000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        ++n;
        WriteRaw(Prefs(), c.text);
        CapturedLog log;
        KeyValueStore store;
        // False reports the bad file, but the store stays usable, as the Flush further down shows.
        // A missing file, by contrast, opens with true.
        EXPECT_FALSE(store.Open(mDir));
        EXPECT_FALSE(store.HasKey("PlayerData"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
        EXPECT_NE(log.lines[0].second.find(c.reason), std::string::npos) << log.lines[0].second;
        EXPECT_NE(log.lines[0].second.find("prefs.json.corrupt-" + std::to_string(n)), std::string::npos);

        // Earlier copies are not overwritten by later ones.
        EXPECT_EQ(ReadTextFile(mDir / ("prefs.json.corrupt-" + std::to_string(n))), c.text);
        // The bad file is moved, not copied, so the next Flush starts a new one.
        EXPECT_FALSE(FileExists(Prefs()));

        store.SetInt("SoundState", 1);
        ASSERT_TRUE(store.Flush());
        KeyValueStore reopened;
        EXPECT_TRUE(reopened.Open(mDir));
        EXPECT_EQ(reopened.GetInt("SoundState"), 1);
    }
}

// Keys the store does not read (a hand-added flag, a newer game's data) survive every save
// exactly as written; only the key that was set changes.
TEST_F(DataDirTest, ValuesTheStoreDoesNotOwnAreWrittenBackAsTheyWereRead) {
    // Many of these would change spelling if parsed and printed again: -0 could lose its sign,
    // -1E-7 its capital E, \/ its backslash, and the nested object its line break.
    // 18446744073709551615 is the largest unsigned 64-bit integer and overflows a signed one.
    const std::string values[] = {
        "true",
        "null",
        "{}",
        "[1]",
        "1.5",
        "1e300",
        "-0",
        "5000000000",
        "18446744073709551615",
        "-1E-7",
        R"({"a": [1, {"b": "\u00e9"}],
   "c": null})",
        R"("escaped \/ \u00e9 \"quote\"")",
        "  2147483647",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // Extra sits between two other keys, so both the start and the end of its kept text must
        // be found correctly.
        const std::string original = R"({"PlayerData": "old", "Extra": )" + value + R"(, "SoundState": 0})";
        WriteRaw(Prefs(), original);
        CapturedLog log;
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(mDir));
            EXPECT_TRUE(store.HasKey("Extra"));
            store.SetString("PlayerData", "new");
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(log.WarningsOrWorse(), 0) << log.Text();
        const std::string text = ReadTextFile(Prefs()).value_or("");
        // Spaces before a value are not part of it. For the last entry this is 2, and the search
        // is for the digits alone.
        const size_t leading = value.find_first_not_of(' ');
        EXPECT_NE(text.find(R"("Extra": )" + value.substr(leading)), std::string::npos) << text;
        // Another reader sees the same value, and the one change.
        auto before = nlohmann::ordered_json::parse(original);
        auto after = nlohmann::ordered_json::parse(text);
        // Equal parsed values do not prove equal spelling, which is why the text is searched
        // first.
        EXPECT_EQ(after["Extra"], before["Extra"]);
        EXPECT_EQ(after["PlayerData"], "new");
        EXPECT_EQ(after["SoundState"], 0);
    }
}

TEST(Log, RingBufferKeepsTheLastLinesInOrder) {
    RingBufferLogSink ring(4);
    for (int i = 0; i < 6; ++i) ring.Write(LogLevel::Info, "line " + std::to_string(i));
    auto lines = ring.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].text, "line " + std::to_string(i + 2));

    // The ring has wrapped by now, so Clear must also reset where reading starts.
    ring.Clear();
    ring.Write(LogLevel::Error, "after clear");
    ASSERT_EQ(ring.Lines().size(), 1u);
    EXPECT_EQ(ring.Lines()[0].level, LogLevel::Error);
}

TEST(Log, MinimumLevelFiltersAndFormattedVariantFormats) {
    const LogLevel saved = GetLogMinLevel();
    CapturedLog log;
    SetLogMinLevel(LogLevel::Warning);
    LogInfo("dropped");
    LogDebugF("dropped %d", 1);
    LogWarningF("hole %d has %s", 3, "no ring");
    LogError("kept");
    // The level is global. It is restored before the assertions because a failed ASSERT leaves the
    // test at once and would keep later tests filtered.
    SetLogMinLevel(saved);

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], std::make_pair(LogLevel::Warning, std::string("hole 3 has no ring")));
    EXPECT_EQ(log.lines[1], std::make_pair(LogLevel::Error, std::string("kept")));

    // The sink object is still alive, so an unchanged count means that it is no longer being
    // called.
    RemoveLogSink(&log);
    LogError("after removal");
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(DataDirTest, FileSinkAppendsLines) {
    FileLogSink file(mDir / "log.txt");
    AddLogSink(&file);
    LogInfo("first");
    LogErrorF("second %d", 2);
    // The sink was registered by address and is a local, so it comes off the list before it goes
    // out of scope.
    RemoveLogSink(&file);
    EXPECT_EQ(ReadTextFile(mDir / "log.txt"), "[info] first\n[error] second 2\n");
}

TEST(Random, SameSeedRepeatsAndSeedsDiffer) {
    // Draws from the three are interleaved, so equal sequences for a and b also show that they
    // share no state.
    Random a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.NextUInt());
        sb.push_back(b.NextUInt());
        sc.push_back(c.NextUInt());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    a.Seed(42);
    EXPECT_EQ(a.NextUInt(), sa[0]);

    Random zero(0);  // a zero seed must not collapse to a stuck sequence
    std::set<uint32_t> distinct;
    for (int i = 0; i < 8; ++i) distinct.insert(zero.NextUInt());
    EXPECT_EQ(distinct.size(), 8u);
}

TEST(Random, RangesStayInBoundsAndReachTheirEnds) {
    Random r(7);
    std::set<int> seen;
    // The upper bound is exclusive, leaving five possible values; with 2000 draws, missing one of
    // them is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 1), 5);

    // Extreme span: no overflow.
    for (int i = 0; i < 100; ++i) {
        // The span is 4294967295, which does not fit in a signed 32-bit integer. The lower bound
        // needs no check, as no int can be below it.
        int v = r.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }

    // Both start outside the range, so the first draw replaces them. The float range may return
    // its upper end, because 2.0f plus a number just below 1 can round to 3.0f, while NextFloat
    // must stay below 1.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = r.NextFloat();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 2.99f);
}
