// The event log behind the analytics services: the line format read back by a JSON parser,
// appends that survive a new process, rotation past the size bound, the stdout echo; and the
// crash-reporting service's dependency check, answered later on a worker thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/crash_reporting_service.h"
#include "platform/services/event_log.h"
#include "platform/services/file_system.h"
#include "platform/world/world.h"
#include "support/test_directory.h"

using namespace pm;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory. temp must stay declared before dir, because members are
// initialised in declaration order and dir takes its path from temp.
class EventLogTest : public ::testing::Test {
protected:
    // Parses the log one line at a time, so a record broken over two lines makes the parser throw
    // and fails the test. A file that can't be read counts as no lines. The ordered JSON type
    // keeps keys as written, which the dump comparisons depend on.
    std::vector<nlohmann::ordered_json> ReadLines(const char* name = EventLog::kFileName) const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(ReadTextFile(dir / name).value_or(""));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

    pm::testing::TestDirectory temp;
    const fs::path dir = temp.Path();
};

TEST_F(EventLogTest, EachServiceWritesOneObjectPerLineWithItsKeysInTheOrderSent) {
    Time clock;
    // Four decimals go in and the line must show 12.346, so the time is rounded to milliseconds
    // rather than cut to 12.345.
    clock.time = 12.3456;
    EventLog log;
    log.Open(dir);
    log.SetClock(&clock);
    // The three services share one log, and each line carries the name its service was built with.
    // Lines come out in call order across services, so the indexes below follow the calls.
    AnalyticsService publisher(log, "publisher");
    CrashReportingService firebase(log, "firebase");
    AttributionService attribution(log, "attribution");

    publisher.Event("clicker", 3, {{"map_level", 0}, {"count", 10}});
    publisher.Transaction("Money", 3, -500, 700, "Booster_SpeedUp");
    publisher.LevelStarted(4);
    firebase.LogEvent("ad_impression", {{"value", 0.012}, {"currency", "USD"}});
    attribution.TrackEvent("abc123");
    EXPECT_FALSE(fs::exists(dir / EventLog::kFileName)) << "nothing is written before the frame's flush";
    ASSERT_TRUE(log.Flush());

    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].dump(),
              R"({"t":12.346,"service":"publisher","name":"clicker","level":3,"params":{"map_level":0,"count":10}})");
    // The level passed to Transaction stays out of params, which hold just the type, amount,
    // balance and source.
    EXPECT_EQ(lines[1]["params"].dump(), R"({"type":"Money","amount":-500,"balance":700,"source":"Booster_SpeedUp"})");
    EXPECT_EQ(lines[2]["name"], "level_started");
    EXPECT_EQ(lines[2]["level"], 4);
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_FALSE(lines[3].contains("level")) << "only the publisher's operations carry a level";
    EXPECT_EQ(lines[3]["params"].dump(), R"({"value":0.012,"currency":"USD"})");
    EXPECT_EQ(lines[4]["service"], "attribution");
    EXPECT_EQ(lines[4]["params"]["token"], "abc123");
    // The count still stands at five after the flush, so it is a running total and not the number
    // waiting to be written.
    EXPECT_EQ(log.EventsLogged(), 5);
}

TEST_F(EventLogTest, AppendsAcrossRunsAndRotatesBeforeTheBoundIsPassed) {
    {
        // The inner scope ends the first log's life before the second opens the same directory,
        // standing in for a process that exits and starts again.
        EventLog first;
        first.Open(dir);
        first.Append("s", "one", std::nullopt, {});
    }  // flushed on the way out
    EventLog log;
    log.Open(dir);
    log.Append("s", "two", std::nullopt, {});
    log.Flush();
    ASSERT_EQ(ReadLines().size(), 2u) << "a new run appends to the old file";

    const uint64_t size = FileSize(dir / EventLog::kFileName);
    // The padding alone is 40 characters, so the new line must pass a bound only 10 bytes above
    // the current size. The check comes before the write: the two old lines move to the rotated
    // file and the new one starts a fresh file.
    log.SetRotateBytes(size + 10);  // the next line does not fit any more
    log.Append("s", "three", std::nullopt, {{"padding", std::string(40, 'x')}});
    log.Flush();
    const auto rotated = ReadLines(EventLog::kRotatedFileName);
    const auto current = ReadLines();
    ASSERT_EQ(rotated.size(), 2u);
    EXPECT_EQ(rotated[1]["name"], "two");
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]["name"], "three");

    // Rotating again replaces the older rotated file.
    log.SetRotateBytes(1);
    // With a bound of one byte every line is too long, yet the line is still written whole after
    // the rotation. Only one older file is kept, so the lines "one" and "two" are gone from it
    // now.
    log.Append("s", "four", std::nullopt, {});
    log.Flush();
    ASSERT_EQ(ReadLines(EventLog::kRotatedFileName).size(), 1u);
    EXPECT_EQ(ReadLines(EventLog::kRotatedFileName)[0]["name"], "three");
    EXPECT_EQ(ReadLines()[0]["name"], "four");
}

TEST_F(EventLogTest, EchoGetsExactlyTheLinesTheFileGets) {
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    EventLog log;
    log.Open(dir);
    log.SetEcho(echo);
    // Two separate flushes show that each one echoes its own lines once, without repeating those
    // of the flush before.
    log.Append("s", "a", 1, {{"k", "v"}});
    log.Flush();
    log.Append("s", "b", std::nullopt, {});
    log.Flush();
    // The stream was last written to, and C requires a repositioning call before reading from it.
    std::rewind(echo);
    std::string echoed;
    for (int c; (c = std::fgetc(echo)) != EOF;) echoed += static_cast<char>(c);
    std::fclose(echo);
    // The fallback "?" differs from an empty echo, so the test can't pass by both sides being
    // empty when the file is missing.
    EXPECT_EQ(echoed, ReadTextFile(dir / EventLog::kFileName).value_or("?"));
}

TEST_F(EventLogTest, AFileThatCannotBeWrittenWarnsOnceAndKeepsCounting) {
    EventLog log;
    // Neither directory level exists and opening does not create them, so the failure shows up at
    // Flush.
    log.Open(dir / "missing" / "deeper");
    log.Append("s", "a", std::nullopt, {});
    EXPECT_FALSE(log.Flush());
    log.Append("s", "b", std::nullopt, {});
    EXPECT_FALSE(log.Flush());
    EXPECT_EQ(log.EventsLogged(), 2);
    EXPECT_EQ(log.Pending(), 0u) << "a failed frame is dropped, not retried forever";
}

TEST(CrashReportingService, TheCheckAnswersLaterOnAWorkerThreadAndCancelStopsIt) {
    EventLog log;
    // The configured status differs from the initial value of got below, so the final comparison
    // proves that the callback delivered it.
    CrashReportingService service(log, "firebase", {/*answerSeconds=*/0.5f, DependencyStatus::UnavailableMissing});
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id answeredOn;
    DependencyStatus got = DependencyStatus::Available;
    int answers = 0;
    // The callback writes these locals from the worker without a lock. They are read after the
    // Update that joins the thread, which puts the writes before the reads.
    service.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        answeredOn = std::this_thread::get_id();
        got = status;
        ++answers;
    });
    service.Update(0.25f);
    // An update of zero seconds adds no time, so the total stays at 0.25 of the 0.5 second delay.
    service.Update(0.0f);
    EXPECT_EQ(answers, 0) << "not before its delay";
    service.Update(0.25f);  // the worker starts
    service.Update(0.0f);   // and is joined: the answer is in, the same frame every run
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
    EXPECT_NE(answeredOn, main);

    service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++answers; });
    service.CancelChecks();
    // The first update passes the delay and the second would join a worker, so a check that was
    // not cancelled would have answered by now.
    service.Update(1.0f);
    service.Update(1.0f);
    EXPECT_EQ(answers, 1) << "a cancelled check never answers";
}

}  // namespace
