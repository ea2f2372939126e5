// EventLog: where the analytics, attribution and crash-reporting services put what the game
// sends them. With no network behind those services, every event becomes one JSON line of
// "events.jsonl" in the data directory, for designers and tests to read:
//
//   {"t":120.0,"service":"publisher","name":"clicker","level":3,"params":{"map_level":0,"count":10}}
//
// "t" is game time in seconds (the world's scaled clock: it stands still while the game is
// paused); "level" is present only for operations that carry one; "params" keeps the keys in
// the order they were sent.
//
//   EventLog log;
//   log.Open(dataDir);                 // no file is made until the first event
//   log.SetClock(&world.GetTime());
//   log.Append("attribution", "track_event", {}, {{"token", "abc123"}});
//   log.Flush();                       // once per frame, by the host
//
// Lines are kept in memory until Flush, which appends them in one write and flushes it to the
// system (the file stays open between flushes), so a process that is killed loses at most the events of the frame in progress. A
// file that would grow past RotateBytes is first renamed to "events.1.jsonl" (replacing an
// older one). A write that fails drops that frame's lines with one warning line (once per run).
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/file_system.h"

namespace pm {

struct Time;

// A parameter value: an integer, a double or a text.
using EventValue = std::variant<int64_t, double, std::string>;

struct EventParam {
    std::string key;
    EventValue value;
    EventParam(std::string_view k, int v) : key(k), value(int64_t{v}) {}
    EventParam(std::string_view k, int64_t v) : key(k), value(v) {}
    EventParam(std::string_view k, double v) : key(k), value(v) {}
    EventParam(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    EventParam(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
};

// In the order they are sent.
using EventParams = std::vector<EventParam>;

class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kRotatedFileName = "events.1.jsonl";
    static constexpr uint64_t kDefaultRotateBytes = 16ull * 1024 * 1024;

    EventLog() = default;
    ~EventLog();  // flushes what is left
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Events go to `directory`/events.jsonl from now on. An empty directory keeps them in
    // memory only (counted, echoed, never written).
    void Open(const std::filesystem::path& directory);
    const std::filesystem::path& FilePath() const { return mPath; }

    // The clock "t" is read from (not owned); 0 without one.
    void SetClock(const Time* clock) { mClock = clock; }
    // Every line is also written to `echo` (e.g. stdout) when it is flushed; null = none.
    void SetEcho(std::FILE* echo) { mEcho = echo; }
    void SetRotateBytes(uint64_t bytes) { mRotateBytes = bytes; }
    // Called with every line as it is queued (without its newline); empty = none.
    void SetListener(std::function<void(std::string_view line)> listener) { mListener = std::move(listener); }

    // Queues one line.
    void Append(std::string_view service, std::string_view name, std::optional<int64_t> level,
                const EventParams& params);

    // Writes the queued lines. False when the file could not be written.
    bool Flush();

    // Lines queued since Open (written or not): the run's "events_logged".
    int64_t EventsLogged() const { return mLogged; }
    // Lines waiting for the next Flush, and their text (one JSON object per line).
    size_t Pending() const { return mPendingLines; }
    const std::string& PendingText() const { return mPending; }

    // One line of the log, as Append writes it (for tools and tests).
    static std::string FormatLine(double t, std::string_view service, std::string_view name,
                                  std::optional<int64_t> level, const EventParams& params);

private:
    std::filesystem::path mDirectory, mPath, mRotatedPath;
    AppendingFile mFile;  // mPath, open once the first line is written
    const Time* mClock = nullptr;
    std::FILE* mEcho = nullptr;
    std::function<void(std::string_view)> mListener;
    uint64_t mRotateBytes = kDefaultRotateBytes;
    uint64_t mFileBytes = 0;  // size of events.jsonl as last seen
    bool mSizeKnown = false;
    bool mWarned = false;
    std::string mPending;
    size_t mPendingLines = 0;
    int64_t mLogged = 0;
};

}  // namespace pm
