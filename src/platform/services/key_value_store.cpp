#include "platform/services/key_value_store.h"

#include <chrono>
#include <limits>

#include "platform/base/json_writer.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"

namespace fs = std::filesystem;

namespace pm {

namespace {

// First "prefs.json.corrupt-<n>" that does not exist yet, so older copies are kept too.
fs::path CorruptCopyPath(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        if (!FileExists(candidate)) return candidate;
    }
}

}  // namespace

bool KeyValueStore::Open(const fs::path& dataDir) {
    WaitForWrites();  // the writer works on the old paths
    ClearWriteFailed();
    mValues = nlohmann::ordered_json::object();
    mFilePath = dataDir / kFileName;
    mTempPath = mFilePath.string() + ".tmp";
    mDirectory = dataDir.empty() ? "." : dataDir.string();
    mDirty = false;
    mWriteBlocked = false;

    if (!EnsureDirectory(dataDir)) {
        LogErrorF("store: cannot create data directory %s; settings will not be saved", dataDir.c_str());
        return false;
    }
    if (!FileExists(mFilePath)) return true;

    std::optional<std::string> text = ReadTextFile(mFilePath);
    if (!text) {
        // Could be a permissions problem; never write over a file we could not read.
        mWriteBlocked = true;
        LogErrorF("store: cannot read %s; starting empty and not saving", mFilePath.c_str());
        return false;
    }

    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        mValues = std::move(parsed);
        return true;
    }

    const char* reason = parsed.is_discarded() ? "is not valid JSON" : "is not a JSON object";
    fs::path aside = CorruptCopyPath(mFilePath);
    if (RenameFile(mFilePath, aside)) {
        LogWarningF("store: %s %s; kept it as %s and started with empty settings", mFilePath.c_str(), reason,
                    aside.filename().c_str());
    } else {
        mWriteBlocked = true;
        LogErrorF("store: %s %s and could not be kept aside; started empty and will not save", mFilePath.c_str(),
                  reason);
    }
    return false;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = mValues.find(std::string(key));
    if (it == mValues.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // A key saved again and again (the player record) reuses its string's storage.
    auto it = mValues.find(std::string(key));
    if (it != mValues.end() && it->is_string()) {
        it->get_ref<std::string&>().assign(value);
    } else {
        mValues[std::string(key)] = std::string(value);
    }
    mDirty = true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = mValues.find(std::string(key));
    if (it == mValues.end() || !it->is_number_integer()) return defaultValue;
    // A hand-edited value beyond 32 bits is treated as absent rather than wrapped.
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : defaultValue;
    }
    int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    mValues[std::string(key)] = value;
    mDirty = true;
}

bool KeyValueStore::HasKey(std::string_view key) const { return mValues.contains(std::string(key)); }

void KeyValueStore::DeleteKey(std::string_view key) {
    if (mValues.erase(std::string(key)) > 0) mDirty = true;
}

void KeyValueStore::DeleteAll() {
    if (!mValues.empty()) mDirty = true;
    mValues = nlohmann::ordered_json::object();
}

KeyValueStore::KeyValueStore()
    : mNow([] {
          using namespace std::chrono;
          return duration<double>(steady_clock::now().time_since_epoch()).count();
      }) {}

KeyValueStore::~KeyValueStore() {
#ifndef __EMSCRIPTEN__
    StopWriter();
#endif
    SyncPending();
}

bool KeyValueStore::Flush() { return Write(false); }

bool KeyValueStore::FlushFinal() {
    WaitForWrites();
    if (IsDirty() || mFilePath.empty()) return Write(true);
    return SyncPending();
}

bool KeyValueStore::IsDirty() const {
#ifndef __EMSCRIPTEN__
    if (mWriter.joinable()) {
        std::lock_guard lock(mWriterMutex);
        if (mWriteFailed) return true;
    }
#endif
    return mDirty;
}

bool KeyValueStore::SyncPending() {
    if (!mSyncPending) return true;
    if (!SyncFileToDisk(mFilePath.c_str(), mDirectory.c_str())) {
        LogErrorF("store: could not sync %s to disk", mFilePath.c_str());
        return false;
    }
    mSyncPending = false;
    mEverSynced = true;
    mLastSyncAt = mNow();
    ++mSyncCount;
    return true;
}

void KeyValueStore::LayOutText(std::string& text) const {
    // Written by hand into a reused buffer, as dump(2) would lay it out: the store is flushed
    // at every save of the player record, several times a second while coins come in.
    // Invalid UTF-8 in a value is written as U+FFFD rather than failing the whole save.
    text.clear();
    text.append("{");
    bool first = true;
    for (const auto& [key, value] : mValues.items()) {
        text.append(first ? "\n  " : ",\n  ");
        first = false;
        AppendJsonString(text, key);
        text.append(": ");
        if (value.is_string()) {
            AppendJsonString(text, value.get_ref<const std::string&>());
        } else {
            AppendJsonNumber(text, value.get<int64_t>());
        }
    }
    text.append(first ? "}\n" : "\n}\n");
}

bool KeyValueStore::Write(bool final) {
    if (mFilePath.empty()) {
        LogError("store: Flush before Open; nothing written");
        return false;
    }
    if (mWriteBlocked) {
        LogErrorF("store: not writing %s (the unreadable file is still in place)", mFilePath.c_str());
        return false;
    }
    LayOutText(mFlushBuffer);
    // Replaced every time (a killed process loses nothing); synced at most once a second.
    const double now = mNow();
    const bool sync = final || !mEverSynced || now - mLastSyncAt >= kSyncIntervalSeconds;
    // The last flush of a run is written here, after anything the writer still holds.
    if (final || !HandOver(sync)) {
        WaitForWrites();
        if (!WriteFileAtomic(AtomicWritePaths{mFilePath.c_str(), mTempPath.c_str(), mDirectory.c_str()}, mFlushBuffer,
                             sync)) {
            LogErrorF("store: could not write %s; the previous file is unchanged", mFilePath.c_str());
            return false;
        }
        ClearWriteFailed();
        if (mAfterWrite) mAfterWrite();
    }
    mDirty = false;
    if (sync) {
        mSyncPending = false;
        mEverSynced = true;
        mLastSyncAt = now;
        ++mSyncCount;
    } else {
        mSyncPending = true;
    }
    return true;
}

#ifdef __EMSCRIPTEN__

// No threads on the web: every flush is written before it returns.
void KeyValueStore::SetBackgroundWrites(bool) {}
bool KeyValueStore::BackgroundWrites() const { return false; }
void KeyValueStore::WaitForWrites() {}
bool KeyValueStore::HandOver(bool) { return false; }
void KeyValueStore::ClearWriteFailed() {}

#else

void KeyValueStore::SetBackgroundWrites(bool on) {
    if (!on) {
        StopWriter();
        return;
    }
    if (mWriter.joinable()) return;
    mStopWriter = false;
    mWriter = std::thread([this] { RunWriter(); });
}

bool KeyValueStore::BackgroundWrites() const { return mWriter.joinable(); }

void KeyValueStore::WaitForWrites() {
    if (!mWriter.joinable()) return;
    std::unique_lock lock(mWriterMutex);
    mWorkDone.wait(lock, [this] { return !mQueued && !mWriting; });
}

// Queues the laid-out text for the writer (false when there is no writer). A text still
// waiting is replaced: it is older than this one, which holds everything it held.
bool KeyValueStore::HandOver(bool sync) {
    if (!mWriter.joinable()) return false;
    {
        std::lock_guard lock(mWriterMutex);
        mQueuedText.swap(mFlushBuffer);
        mQueued = true;
        mQueuedSync = mQueuedSync || sync;  // a replaced text's sync is still owed
    }
    mWorkArrived.notify_one();
    return true;
}

void KeyValueStore::ClearWriteFailed() {
    std::lock_guard lock(mWriterMutex);
    mWriteFailed = false;
}

void KeyValueStore::StopWriter() {
    if (!mWriter.joinable()) return;
    {
        std::lock_guard lock(mWriterMutex);
        mStopWriter = true;
    }
    mWorkArrived.notify_one();
    mWriter.join();  // the writer finishes what is queued first
}

void KeyValueStore::RunWriter() {
    std::unique_lock lock(mWriterMutex);
    for (;;) {
        mWorkArrived.wait(lock, [this] { return mQueued || mStopWriter; });
        if (!mQueued) break;
        mWritingText.swap(mQueuedText);
        const bool sync = mQueuedSync;
        mQueued = false;
        mQueuedSync = false;
        mWriting = true;
        lock.unlock();
        // The paths only change in Open(), which waits for this write first.
        const bool ok = WriteFileAtomic(AtomicWritePaths{mFilePath.c_str(), mTempPath.c_str(), mDirectory.c_str()},
                                        mWritingText, sync);
        if (!ok) LogErrorF("store: could not write %s; the previous file is unchanged", mFilePath.c_str());
        lock.lock();
        mWriting = false;
        mWriteFailed = !ok;  // a later write that succeeds holds everything the failed one did
        mWorkDone.notify_all();
    }
}

#endif

}  // namespace pm
