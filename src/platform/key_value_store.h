// Small persistent settings: strings and integers by key, kept in "prefs.json" in the data
// directory as one JSON object (keys in insertion order, so diffs stay readable).
// Nothing reaches the disk until Flush(); each flush replaces the file atomically.
//
// Every Flush writes a temporary file and renames it over prefs.json, so a killed process never
// loses a flushed change. The fsync that only protects against a power cut costs milliseconds
// and the player record is flushed several times a second while coins come in, so it runs at
// most once per kSyncIntervalSeconds of the steady clock; a flush in between leaves the sync
// pending, and the next flush after the interval, FlushFinal() or the destructor catch up.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pm {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr double kSyncIntervalSeconds = 1.0;  // at most one fsync per second

    KeyValueStore();
    ~KeyValueStore();  // syncs a pending flush
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Loads `<dataDir>/prefs.json`, creating the directory if needed. A missing file is a
    // fresh start. A file that cannot be parsed is moved aside to "prefs.json.corrupt-<n>"
    // with one warning line and the store starts empty; if it cannot be moved aside, Flush()
    // refuses to write so the only copy is never lost. Returns false when the store starts
    // empty because of a problem (no directory, unreadable or corrupt file).
    bool Open(const std::filesystem::path& dataDir);

    // Integers and strings are separate: GetInt on a string value returns the default, and
    // GetString on an integer value returns the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store; false (and a log line) if the file could not be replaced, in
    // which case the previous file is intact. Synced to disk when the last sync is at least
    // kSyncIntervalSeconds ago, else the sync is left pending.
    bool Flush();
    // The last flush of a run (quit): writes if there are changes and always syncs to disk.
    bool FlushFinal();

    // True when a flushed change has not been synced to disk yet.
    bool IsSyncPending() const { return mSyncPending; }
    // Flushes that ended with a sync to disk (for tests and diagnostics).
    int SyncCount() const { return mSyncCount; }
    // Seconds of a steady clock; std::chrono::steady_clock unless a test sets its own.
    void SetClock(std::function<double()> now) { mNow = std::move(now); }

    // True when there are changes not yet flushed.
    bool IsDirty() const { return mDirty; }
    const std::filesystem::path& FilePath() const { return mFilePath; }

private:
    bool Write(bool final);
    bool SyncPending();

    nlohmann::ordered_json mValues = nlohmann::ordered_json::object();
    std::filesystem::path mFilePath;
    std::string mTempPath;    // "<file>.tmp", worked out once
    std::string mDirectory;   // synced after each replace
    std::string mFlushBuffer; // the file's text, reused by every flush
    bool mDirty = false;
    bool mSyncPending = false;
    int mSyncCount = 0;
    double mLastSyncAt = 0;
    bool mEverSynced = false;
    std::function<double()> mNow;
    bool mWriteBlocked = false;  // a corrupt file could not be set aside
};

}  // namespace pm
