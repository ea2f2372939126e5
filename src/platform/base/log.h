// The log: levelled lines sent to every attached sink.
// By default the process logs to the terminal (stderr) and to the console ring buffer that the
// debug console shows. Tests attach their own sink to capture lines.
// Sinks are called in the order they were added, under one lock; a sink must not log itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes "[level] message" lines to stderr. Lines gather in a fixed buffer and go out in one
// write when it fills, when a warning or an error comes, on Flush(), at exit, and (once
// FlushLogOnCrash() is on) when the process dies of a fatal signal: a long headless run does
// not pay a system call per line, and a crash still leaves every line logged before it.
class TerminalLogSink final : public LogSink {
public:
    TerminalLogSink() = default;
    ~TerminalLogSink() override;  // flushes; lines logged later go straight out
    TerminalLogSink(const TerminalLogSink&) = delete;
    TerminalLogSink& operator=(const TerminalLogSink&) = delete;

    void Write(LogLevel level, std::string_view message) override;
    void Flush();
    // Off: every line goes out as it comes (for a run that prints to stdout as it goes, so the
    // two streams read together keep their order). On by default.
    void SetBuffered(bool buffered);
    // For a dying process (a fatal-signal handler, a failed assertion): writes what waits with
    // no lock, no allocation and no stdio.
    void FlushUnlocked();

    static constexpr size_t kBufferBytes = 16 * 1024;

private:
    void Append(std::string_view text);

    char mBuffer[kBufferBytes];
    size_t mUsed = 0;
    bool mDirect = false;  // unbuffered, or destroyed: nothing left to flush at
};

// Keeps the most recent `capacity` lines; older lines are overwritten.
class RingBufferLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
    };

    explicit RingBufferLogSink(size_t capacity = kDefaultCapacity);
    void Write(LogLevel level, std::string_view message) override;

    // Oldest first.
    std::vector<Line> Lines() const;
    size_t Count() const { return mCount; }
    size_t Capacity() const { return mLines.size(); }
    void Clear();

    static constexpr size_t kDefaultCapacity = 512;

private:
    std::vector<Line> mLines;  // fixed size, used as a ring
    size_t mNext = 0;          // slot the next line goes into
    size_t mCount = 0;
};

// Appends "[level] message" lines to a file (opened per line, so a crash loses nothing written).
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(std::filesystem::path path) : mPath(std::move(path)) {}
    void Write(LogLevel level, std::string_view message) override;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// Sinks are not owned: keep a sink alive until it is removed. Adding a sink twice is a no-op.
void AddLogSink(LogSink* sink);
void RemoveLogSink(LogSink* sink);

// The built-in sinks, attached at start-up. A headless host may remove the terminal one.
TerminalLogSink& TerminalLog();
RingBufferLogSink& ConsoleLog();

// Writes out the terminal lines still buffered. Hosts call it once a frame where a person may
// be watching the terminal, and before printing to stderr themselves, so lines keep their order.
void FlushLog();
// TerminalLog().SetBuffered under the log's lock, for hosts whose other threads may be logging.
void SetTerminalLogBuffered(bool buffered);
// Flushes the terminal lines when the process dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or
// SIGABRT, then hands the signal on to the handler that was there before (or the default one).
// Call once at start-up; later calls do nothing.
void FlushLogOnCrash();

// Lines below this level are dropped before reaching any sink. Default: Info.
void SetLogMinLevel(LogLevel level);
LogLevel GetLogMinLevel();

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view message) { Log(LogLevel::Debug, message); }
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

// printf-style variants, e.g. LogWarningF("hole %d has no ring", index).
// The text is only formatted when the level passes the minimum.
#if defined(__GNUC__) || defined(__clang__)
#define PM_PRINTF_LIKE(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define PM_PRINTF_LIKE(fmtIndex, firstArg)
#endif

void LogF(LogLevel level, const char* format, ...) PM_PRINTF_LIKE(2, 3);
void LogDebugF(const char* format, ...) PM_PRINTF_LIKE(1, 2);
void LogInfoF(const char* format, ...) PM_PRINTF_LIKE(1, 2);
void LogWarningF(const char* format, ...) PM_PRINTF_LIKE(1, 2);
void LogErrorF(const char* format, ...) PM_PRINTF_LIKE(1, 2);

// printf-style text of the program's own (usage errors, run summaries) to stderr, not a log
// line: the log's buffered lines go out first, so the terminal shows both in their order.
void PrintToTerminal(const char* format, ...) PM_PRINTF_LIKE(1, 2);

}  // namespace pm
