// Small persistent settings: strings and integers by key, kept in "prefs.json" in the data
// directory as one JSON object (keys in insertion order, so diffs stay readable).
// Nothing reaches the disk until Flush(); each flush replaces the file atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pm {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    KeyValueStore() = default;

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
    // which case the previous file is intact.
    bool Flush();

    // True when there are changes not yet flushed.
    bool IsDirty() const { return mDirty; }
    const std::filesystem::path& FilePath() const { return mFilePath; }

private:
    nlohmann::ordered_json mValues = nlohmann::ordered_json::object();
    std::filesystem::path mFilePath;
    std::string mTempPath;    // "<file>.tmp", worked out once
    std::string mDirectory;   // synced after each replace
    std::string mFlushBuffer; // the file's text, reused by every flush
    bool mDirty = false;
    bool mWriteBlocked = false;  // a corrupt file could not be set aside
};

}  // namespace pm
