// Every log line written while a CapturedLog is alive, for tests that check what was said.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "support/test_namespace.h"

namespace pm::testing {

// Registers its own address as a log sink when built and takes it off again in the destructor.
// That is why copying is deleted: a copy would not be registered, yet its destructor would still
// ask for a removal.
struct CapturedLog : LogSink {
    std::vector<std::pair<LogLevel, std::string>> lines;

    CapturedLog() { AddLogSink(this); }
    ~CapturedLog() override { RemoveLogSink(this); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The text is copied into a string, since the view may point at a buffer that is gone after
    // the call.
    void Write(LogLevel level, std::string_view message) override { lines.emplace_back(level, std::string(message)); }

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines) n += line.first == level ? 1 : 0;
        return n;
    }
    int CountAtLeast(LogLevel level) const {
        int n = 0;
        // Relies on LogLevel values growing with severity.
        for (const auto& line : lines) n += line.first >= level ? 1 : 0;
        return n;
    }
    int WarningsOrWorse() const { return CountAtLeast(LogLevel::Warning); }
    std::string Text() const {
        std::string all;
        for (const auto& line : lines) all += line.second + "\n";
        return all;
    }
};

}  // namespace pm::testing
