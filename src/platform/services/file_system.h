// The only code that touches files. Every call reports failure through its result and never
// logs (the log's file sink writes through here).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Replaces `path` with `text` so that a reader (or a killed process) sees either the old
// content or the new, never a mix: writes "<name>.tmp" in the same directory, flushes and
// syncs it, then renames it over the target. On failure the old file is untouched, the
// temporary is removed and `error` (when given) receives the errno of the call that failed.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, int* error = nullptr);

// The same with the three paths worked out beforehand (target, its ".tmp" sibling, their
// directory), for callers that save often: this form allocates nothing. With `syncToDisk`
// false the write is still atomic for a killed process (temporary + rename every time), but
// the fsyncs that only guard against a power cut are left out; SyncFileToDisk catches up later.
struct AtomicWritePaths {
    const char* target;
    const char* temp;
    const char* directory;
};
bool WriteFileAtomic(const AtomicWritePaths& paths, std::string_view text, bool syncToDisk = true,
                     int* error = nullptr);

// Pushes an already written file and its directory entry to the disk (fsync of both). False
// when the file cannot be opened or synced.
bool SyncFileToDisk(const char* path, const char* directory);

// Appends `text` and a newline, creating the file if needed.
bool AppendLine(const std::filesystem::path& path, std::string_view text);

// Appends `text` as it is (no newline added) and flushes it to the system, creating the file if
// needed. A process killed after this returns has the text in the file.
bool AppendText(const std::filesystem::path& path, std::string_view text);

// AppendText for a file written every frame: it stays open between appends (one write call
// each, no open and close). Close() before the file is renamed or removed; the next Append
// opens it again. A failed append closes it, so the next one starts afresh.
class AppendingFile {
public:
    AppendingFile() = default;
    ~AppendingFile() { Close(); }
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    bool Append(const std::filesystem::path& path, std::string_view text);
    void Close();

private:
    std::FILE* mFile = nullptr;
};

// Size in bytes; 0 when the file does not exist or cannot be read.
uint64_t FileSize(const std::filesystem::path& path);

// Moves a file within one file system, replacing `to` if it exists.
bool ReplaceFileByRename(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the directory and its parents; true when it exists afterwards.
bool EnsureDirectory(const std::filesystem::path& path);

bool FileExists(const std::filesystem::path& path);

// Moves a file within one file system; fails rather than replace an existing `to`.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// $XDG_DATA_HOME/pixelmaw, else ~/.local/share/pixelmaw, else ./pixelmaw-data.
std::filesystem::path DefaultDataDirectory();

}  // namespace pm
