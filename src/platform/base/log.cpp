/*
 * Passes each log line to a shared list of sinks: a buffered stderr writer, a ring of recent lines
 * and any others added later. One mutex guards the list, the minimum level and the writes that Log
 * makes. The printf-style calls check the level, format their text outside the lock, then go
 * through Log like the rest. On native builds a signal handler can push out the terminal buffer
 * without taking that mutex, which the dying thread may already hold.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "platform/services/file_system.h"

namespace pm {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    LogLevel minLevel = LogLevel::Info;

    // Building both sinks here finishes their construction before this state's own, so at exit
    // they are destroyed after it.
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
    // The longest prefix, "[warning] ", takes 10 characters, so 12 covers every level without a
    // second allocation.
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    return line;
}

std::string FormatArgs(const char* format, va_list args) {
    // Measuring the text uses up a va_list, so the first pass runs on a copy and leaves args fresh
    // for the second.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    // The extra byte is the terminator, which lands on the null the string already keeps after its
    // last character.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void LogArgs(LogLevel level, const char* format, va_list args) {
    // This check only saves the formatting. It releases the lock before Log takes it again, since
    // the mutex is not recursive, and Log's own check decides.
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

TerminalLogSink::~TerminalLogSink() {
    Flush();
    mDirect = true;
}

void TerminalLogSink::Write(LogLevel level, std::string_view message) {
    Append("[");
    Append(LogLevelName(level));
    Append("] ");
    Append(message);
    Append("\n");
    // Warnings and errors are what someone reads when a run goes wrong: never keep them back.
    // The browser's console gets every line as it comes, as a page's developer expects.
#ifdef __EMSCRIPTEN__
    Flush();
#else
    if (mDirect || level >= LogLevel::Warning) Flush();
#endif
}

void TerminalLogSink::SetBuffered(bool buffered) {
    Flush();
    mDirect = !buffered;
}

void TerminalLogSink::Append(std::string_view text) {
    // With 16380 bytes waiting, a 10-byte piece would reach 16390, past 16384, so the buffer goes
    // out first and the piece starts at 0. A line arrives in several pieces, so a flush can fall
    // in the middle of it.
    if (mUsed + text.size() > kBufferBytes) {
        Flush();
        if (text.size() > kBufferBytes) {  // a huge line goes out on its own
            std::fwrite(text.data(), 1, text.size(), stderr);
            return;
        }
    }
    std::memcpy(mBuffer + mUsed, text.data(), text.size());
    mUsed += text.size();
}

void TerminalLogSink::Flush() {
    if (mUsed == 0) return;
    std::fwrite(mBuffer, 1, mUsed, stderr);  // stderr is unbuffered: one write
    std::fflush(stderr);
    mUsed = 0;
}

void TerminalLogSink::FlushUnlocked() {
#ifndef __EMSCRIPTEN__
    size_t done = 0;
    // write() may accept only part of the bytes, so the loop resumes after those taken. An error
    // or a zero ends it, so a dying process cannot spin here.
    while (done < mUsed) {
        const ssize_t n = ::write(STDERR_FILENO, mBuffer + done, mUsed - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
#else
    std::fwrite(mBuffer, 1, mUsed, stderr);
#endif
    mUsed = 0;
}

// At least one slot, because Write and Lines take remainders by the ring's size.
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
    // Adding the size before subtracting keeps the unsigned sum from going below zero. With 4
    // slots, 3 writes give (3 + 4 - 3) % 4 = 0, and 6 writes give (2 + 4 - 4) % 4 = 2, the oldest
    // line left.
    size_t first = (mNext + mLines.size() - mCount) % mLines.size();
    for (size_t i = 0; i < mCount; ++i) out.push_back(mLines[(first + i) % mLines.size()]);
    return out;
}

// The slots keep their old text and its storage; mCount alone decides what Lines() returns.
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
    // Erasing under the lock means that once this returns, no Log call on another thread is still
    // writing to the sink.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

TerminalLogSink& TerminalLog() {
    static TerminalLogSink sink;
    return sink;
}

void FlushLog() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    TerminalLog().Flush();
}

void SetTerminalLogBuffered(bool buffered) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    TerminalLog().SetBuffered(buffered);
}

#ifndef __EMSCRIPTEN__
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Entry i holds the action that kCrashSignals[i] had before OnCrash was installed.
struct sigaction gPreviousActions[std::size(kCrashSignals)];
std::atomic<bool> gCrashWatch{false};

// The signal stays blocked while its handler runs, so the one raised at the end waits until the
// return and then meets the restored action.
void OnCrash(int signal) {
    TerminalLog().FlushUnlocked();
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) ::sigaction(signal, &gPreviousActions[i], nullptr);
    }
    // A fault comes back when the handler returns; a raised signal is raised again.
    ::raise(signal);
}

}  // namespace
#endif

void FlushLogOnCrash() {
#ifndef __EMSCRIPTEN__
    // A second pass would save OnCrash itself as the previous action, and the handler would then
    // restore itself and never hand the signal on.
    if (gCrashWatch.exchange(true)) return;
    TerminalLog();  // built before any signal can need it
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnCrash;
        sigemptyset(&action.sa_mask);
        ::sigaction(kCrashSignals[i], &action, &gPreviousActions[i]);
    }
#endif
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

void PrintToTerminal(const char* format, ...) {
    FlushLog();
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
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
