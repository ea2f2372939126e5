#include "platform/base/log.h"

#include <algorithm>
#include <cstdarg>
#include <mutex>

#include "platform/services/file_system.h"

namespace pm {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    LogLevel minLevel = LogLevel::Info;

    LogState() {
        sinks.push_back(&TerminalLog());
        sinks.push_back(&ConsoleLog());
    }
};

// Built on first use so logging from other static initialisers is safe.
LogState& State() {
    static LogState state;
    return state;
}

std::string FormatLine(LogLevel level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    return line;
}

std::string FormatArgs(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void LogArgs(LogLevel level, const char* format, va_list args) {
    if (level < GetLogMinLevel()) return;
    Log(level, FormatArgs(format, args));
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void TerminalLogSink::Write(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

RingBufferLogSink::RingBufferLogSink(size_t capacity) : mLines(std::max<size_t>(capacity, 1)) {}

void RingBufferLogSink::Write(LogLevel level, std::string_view message) {
    Line& slot = mLines[mNext];
    slot.level = level;
    slot.text.assign(message);  // reuses the slot's buffer once the ring has wrapped
    mNext = (mNext + 1) % mLines.size();
    mCount = std::min(mCount + 1, mLines.size());
}

std::vector<RingBufferLogSink::Line> RingBufferLogSink::Lines() const {
    std::vector<Line> out;
    out.reserve(mCount);
    size_t first = (mNext + mLines.size() - mCount) % mLines.size();
    for (size_t i = 0; i < mCount; ++i) out.push_back(mLines[(first + i) % mLines.size()]);
    return out;
}

void RingBufferLogSink::Clear() {
    mNext = 0;
    mCount = 0;
}

void FileLogSink::Write(LogLevel level, std::string_view message) { AppendLine(mPath, FormatLine(level, message)); }

void AddLogSink(LogSink* sink) {
    if (!sink) return;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end()) s.sinks.push_back(sink);
}

void RemoveLogSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

TerminalLogSink& TerminalLog() {
    static TerminalLogSink sink;
    return sink;
}

RingBufferLogSink& ConsoleLog() {
    static RingBufferLogSink sink;
    return sink;
}

void SetLogMinLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}

LogLevel GetLogMinLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.minLevel;
}

void Log(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    for (LogSink* sink : s.sinks) sink->Write(level, message);
}

void LogF(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogArgs(level, format, args);
    va_end(args);
}

#define PM_DEFINE_LOG_F(Name, Level)     \
    void Name(const char* format, ...) { \
        va_list args;                    \
        va_start(args, format);          \
        LogArgs(Level, format, args);    \
        va_end(args);                    \
    }

PM_DEFINE_LOG_F(LogDebugF, LogLevel::Debug)
PM_DEFINE_LOG_F(LogInfoF, LogLevel::Info)
PM_DEFINE_LOG_F(LogWarningF, LogLevel::Warning)
PM_DEFINE_LOG_F(LogErrorF, LogLevel::Error)

#undef PM_DEFINE_LOG_F

}  // namespace pm
