// Small persistent settings: strings and integers by key, kept in "prefs.json" in the data
// directory as one JSON object (keys in insertion order, so diffs stay readable).
// Nothing reaches the disk until Flush(); each flush replaces the file atomically.
//
// A value nobody has set since it was read is written back exactly as the file had it, whatever
// it is (a hand-added flag, a float, an object of a newer version of the game): the store only
// reads strings and 32-bit integers, and never rewrites what it does not understand.
//
// Every Flush writes a temporary file and renames it over prefs.json, so a killed process never
// loses a flushed change. The fsync that only protects against a power cut costs milliseconds
// and the player record is flushed several times a second while coins come in, so it runs at
// most once per kSyncIntervalSeconds of the steady clock; a flush in between leaves the sync
// pending, and the next flush after the interval, FlushFinal() or the destructor catch up.
//
// With background writes on (the game turns them on for native builds), Flush() lays out the
// text at once, so it holds the store as it is at that call, and a writer thread replaces the
// file: the frame no longer waits for the file system (a rename over the old file makes ext4
// write the new data out first). Flushes are written in order; one that arrives while another
// is being written waits, and a newer one takes its place, so the file always ends at the last
// flushed state. The writer rests WriteSpacing() seconds after each write before it starts the
// next, so a burst of flushes (a save at every coin) costs one write per rest, not one each; a
// flush after a quiet spell is written at once. FlushFinal(), WaitForWrites(), Open() and the
// destructor cut the rest short and wait for the writer.
//
// A value that is costly to lay out and saved very often (the player record, at every coin) can
// wait out the rest too: SaveWhenFree(owner, save) runs `save` at once when the writer would take
// a flush now, else keeps it (one per store; a later one from the same owner replaces it) until
// Update() finds the writer free, or any Flush(), FlushFinal(), WaitForWrites() or
// RunWaitingSave() needs it (so the file never holds a newer value beside an older record).
// A burst of saves during a rest then lays the record out once, not once per save.
// The web build has no threads: there SetBackgroundWrites does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace pm {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr double kSyncIntervalSeconds = 1.0;  // at most one fsync per second
    // Background writes: the least time between the end of one write and the start of the
    // next, steady-clock seconds. What a killed process can lose beyond the write under way.
    static constexpr double kWriteSpacingSeconds = 0.05;
    // A larger file is not a store this game wrote: it is set aside like unreadable text.
    static constexpr uint64_t kMaxFileBytes = 64u << 20;

    KeyValueStore();
    ~KeyValueStore();  // waits for the writer, then syncs a pending flush
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Loads `<dataDir>/prefs.json`, creating the directory if needed. A missing file is a
    // fresh start. A file that is not a JSON object (or nests deeper than kMaxJsonDepth, or is
    // larger than kMaxFileBytes) is moved aside to "prefs.json.corrupt-<n>" with one warning
    // line and the store starts empty; if it cannot be moved aside, Flush() refuses to write so
    // the only copy is never lost. Returns false when the store starts empty because of a
    // problem (no directory, unreadable or corrupt file).
    bool Open(const std::filesystem::path& dataDir);

    // Replaces the content with what a file's `text` holds, as Open reads it; no file is
    // touched. False, with the reason in `why` (e.g. "is not a JSON object"), when the text is
    // not a store: the content is then empty.
    bool ReadText(std::string_view text, std::string* why = nullptr);
    // The text a flush writes, into `out` (its storage is reused).
    void LayOutText(std::string& out) const;

    // Integers and strings are separate: GetInt on a string value returns the default, and
    // GetString on an integer value returns the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);

    // Any value as compact JSON text ("42", "[1]", "\"abc\""), "" when the key is absent: for a
    // reader that must keep aside a value of a type it did not expect.
    std::string GetJsonText(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store; false if the file could not be replaced, in which case the
    // previous file is intact. Synced to disk when the last sync is at least
    // kSyncIntervalSeconds ago, else the sync is left pending. With background writes the
    // file is replaced by the writer thread and true means handed over; a failed background
    // write leaves the store dirty, so FlushFinal() writes again.
    // Failures are logged once per streak, with the reason (read-only, disk full, ...), and a
    // line says when saving works again.
    bool Flush();
    // The last flush of a run (quit): waits for the writer, writes if there are changes and
    // always syncs to disk, before it returns.
    bool FlushFinal();

    // Off by default: Flush() has replaced the file when it returns. On: see the top of this
    // file. Turning it off waits for the writer and stops it. No effect on the web build.
    void SetBackgroundWrites(bool on);
    bool BackgroundWrites() const;
    // Returns once every flush handed over so far is on file (or has failed).
    void WaitForWrites();
    // The writer's rest between background writes; default kWriteSpacingSeconds, 0 = none.
    double WriteSpacing() const;
    void SetWriteSpacing(double seconds);
    // Files the writer thread has replaced (for tests and diagnostics).
    int BackgroundWriteCount() const;
    // True while a flush handed over now would wait: the writer is writing, holds a queued
    // text, or rests. Always false without background writes.
    bool WriterBusy() const;

    // Runs `save` (which sets values and flushes) now, or once the writer is free (see the top
    // of this file). `owner` tells savers apart: another owner's waiting save runs first.
    // `save` must stay callable until it has run or its owner called RunWaitingSave().
    void SaveWhenFree(const void* owner, std::function<void()> save);
    // Runs the waiting save of `owner` now, if there is one (an owner going away calls this).
    void RunWaitingSave(const void* owner);
    bool HasWaitingSave() const { return mWaitingSaveOwner != nullptr; }
    // Once per frame, by the host: runs the waiting save when the writer has become free.
    void Update();

    // True when a flushed change has not been synced to disk yet.
    bool IsSyncPending() const { return mSyncPending; }
    // Flushes that ended with a sync to disk (for tests and diagnostics).
    int SyncCount() const { return mSyncCount; }
    // Called after each flush that replaced the file before returning (every flush without
    // background writes). The browser host hands the file to persistent storage there.
    void SetAfterWrite(std::function<void()> hook) { mAfterWrite = std::move(hook); }
    // Seconds of a steady clock; std::chrono::steady_clock unless a test sets its own.
    void SetClock(std::function<double()> now) { mNow = std::move(now); }

    // True when there are changes not yet flushed (or whose background write failed).
    bool IsDirty() const;
    const std::filesystem::path& FilePath() const { return mFilePath; }
    // Why the last write failed ("No space left on device", ...); empty once a write works.
    std::string LastWriteError() const;

private:
    enum class ValueKind : uint8_t { String, Int, Kept };
    struct Entry {
        std::string key;
        ValueKind kind = ValueKind::Kept;
        std::string text;  // String: the value itself
        int number = 0;    // Int
        std::string json;  // the value as the file writes it: as read, or as last set
    };
    // Heterogeneous lookup, so a get or set by string_view allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;
    Entry& FindOrAdd(std::string_view key);
    void Clear();
    void RunWaitingSave();

    bool Write(bool final);
    bool SyncPending();
    bool HandOver(bool sync);
    void ClearWriteFailed();
    // Says a failure once per streak (and why), and the first success after one.
    void NoteWriteResult(const std::string& failure);  // empty = the write worked

    std::vector<Entry> mEntries;                                               // in the order keys were first set
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> mIndex;  // key -> mEntries index
    std::filesystem::path mFilePath;
    std::string mTempPath;     // "<file>.tmp", worked out once
    std::string mDirectory;    // synced after each replace
    std::string mFlushBuffer;  // the file's text, reused by every flush
    bool mDirty = false;
    bool mSyncPending = false;
    int mSyncCount = 0;
    double mLastSyncAt = 0;
    bool mEverSynced = false;
    std::function<double()> mNow;
    std::function<void()> mAfterWrite;
    const void* mWaitingSaveOwner = nullptr;
    std::function<void()> mWaitingSave;
    bool mWriteBlocked = false;  // a corrupt file could not be set aside
    // The failure streak, shared with the writer thread (under mWriterMutex where there is one).
    bool mFailureReported = false;
    std::string mLastWriteError;

#ifndef __EMSCRIPTEN__
    // The writer thread and what it shares with the game thread (under mWriterMutex). The
    // three text buffers rotate (laid out -> queued -> being written), so a steady run of
    // flushes allocates nothing.
    void RunWriter();
    void StopWriter();

    std::thread mWriter;
    mutable std::mutex mWriterMutex;
    std::condition_variable mWorkArrived;
    std::condition_variable mWorkDone;
    std::string mQueuedText;
    std::string mWritingText;  // the writer's own
    bool mQueued = false;      // mQueuedText waits to be written
    bool mQueuedSync = false;  // ... and synced to disk
    bool mWriting = false;     // the writer is replacing the file
    bool mWriterIdle = false;  // the writer waits for work (not resting): a hand-over wakes it
    bool mHurry = false;       // someone waits for the writer: no rest
    std::chrono::steady_clock::time_point mRestUntil{};  // the writer rests until then
    double mWriteSpacing = kWriteSpacingSeconds;
    int mBackgroundWrites = 0;
    bool mWriteFailed = false;  // a background write failed since the last foreground write
    bool mStopWriter = false;
#endif
};

}  // namespace pm
