// The terminal sink keeps lines back to save system calls; none may be lost or reordered, and a
// crash must still show what was logged before it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/base/log.h"

using namespace pm;

namespace {

// What reaches stderr while `write` runs (stdio's copy of stderr is unbuffered).
template <class Fn>
std::string StderrOf(Fn write) {
    ::testing::internal::CaptureStderr();
    write();
    std::fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}

TEST(TerminalLog, InfoWaitsWarningsAndErrorsGoOutAtOnceAfterItInOrder) {
    TerminalLogSink sink;
    EXPECT_EQ(StderrOf([&] {
                  sink.Write(LogLevel::Info, "one");
                  sink.Write(LogLevel::Debug, "two");
              }),
              "");
    EXPECT_EQ(StderrOf([&] { sink.Write(LogLevel::Warning, "three"); }), "[info] one\n[debug] two\n[warning] three\n");
    EXPECT_EQ(StderrOf([&] {
                  sink.Write(LogLevel::Info, "four");
                  sink.Flush();
                  sink.Flush();  // nothing left: writes nothing
                  sink.Write(LogLevel::Error, "five");
              }),
              "[info] four\n[error] five\n");
    EXPECT_EQ(StderrOf([&] {
                  sink.Write(LogLevel::Info, "six");
                  sink.SetBuffered(false);  // what waited goes first
                  sink.Write(LogLevel::Info, "seven");
              }),
              "[info] six\n[info] seven\n");
    EXPECT_EQ(StderrOf([&] {
                  TerminalLogSink gone;
                  gone.Write(LogLevel::Info, "at the end");
              }),
              "[info] at the end\n");
}

TEST(TerminalLog, AFullBufferAndAnOversizedLineKeepEveryByteInOrder) {
    TerminalLogSink sink;
    const std::string line(1000, 'x');
    const std::string huge(TerminalLogSink::kBufferBytes + 10, 'y');
    std::string expected;
    const std::string out = StderrOf([&] {
        for (int i = 0; i < 40; ++i) {  // more than the buffer holds
            sink.Write(LogLevel::Info, line);
            expected += "[info] " + line + "\n";
        }
        sink.Write(LogLevel::Info, huge);
        expected += "[info] " + huge + "\n";
        sink.Write(LogLevel::Info, "tail");
        expected += "[info] tail\n";
        sink.Flush();
    });
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
}

TEST(TerminalLogDeathTest, ACrashStillShowsTheLinesLoggedBeforeIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FlushLogOnCrash();
            AddLogSink(&TerminalLog());  // a test binary may have taken it off
            LogInfo("the last words before the fault");
            std::raise(SIGSEGV);
        },
        "the last words before the fault");
    EXPECT_DEATH(
        {
            FlushLogOnCrash();
            AddLogSink(&TerminalLog());
            LogInfo("logged before abort");
            std::abort();
        },
        "logged before abort");
}

}  // namespace
