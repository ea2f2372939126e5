#include "platform/services/key_value_store.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <system_error>

#include "platform/base/assert.h"
#include "platform/base/json.h"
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

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipSpace(std::string_view text, size_t& at) {
    while (at < text.size() && IsJsonSpace(text[at])) ++at;
}

// Moves `at` past the string that starts there (at its opening quote).
void SkipString(std::string_view text, size_t& at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"') {
            ++at;
            return;
        }
    }
}

// Moves `at` past the value that starts there.
void SkipValue(std::string_view text, size_t& at) {
    if (at >= text.size()) return;
    if (text[at] == '"') return SkipString(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                SkipString(text, at);
                continue;
            }
            ++at;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return;
        }
        return;
    }
    while (at < text.size() && !IsJsonSpace(text[at]) && text[at] != ',' && text[at] != '}') ++at;
}

// Calls `visit(key, value)` with the text of each member of the object `text`, in file order.
// Only for text the JSON parser has accepted as an object: it checks nothing itself.
template <class Visit>
void ForEachMemberText(std::string_view text, Visit&& visit) {
    size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // the parser skips a byte-order mark too
    SkipSpace(text, at);
    ++at;  // '{'
    for (;;) {
        SkipSpace(text, at);
        if (at >= text.size() || text[at] != '"') return;  // '}'
        const size_t keyStart = at;
        SkipString(text, at);
        const std::string_view key = text.substr(keyStart, at - keyStart);
        SkipSpace(text, at);
        ++at;  // ':'
        SkipSpace(text, at);
        const size_t valueStart = at;
        SkipValue(text, at);
        visit(key, text.substr(valueStart, at - valueStart));
        SkipSpace(text, at);
        if (at >= text.size() || text[at] != ',') return;
        ++at;
    }
}

// A JSON string literal's text, decoded.
std::optional<std::string> DecodeString(std::string_view literal) {
    std::optional<Json> value = ParseJson(literal);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The integer an integer literal spells, when it fits 32 bits and is written the way the store
// writes it (so "-0" or "1.0" are not integers the store would rewrite).
std::optional<int> ReadPlainInt(std::string_view literal) {
    int value = 0;
    const char* end = literal.data() + literal.size();
    auto [ptr, ec] = std::from_chars(literal.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (literal != std::to_string(value)) return std::nullopt;
    return value;
}

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
std::string WithoutExceptionTag(std::string message) {
    if (!message.empty() && message[0] == '[') {
        const size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

bool KeyValueStore::Open(const fs::path& dataDir) {
    WaitForWrites();  // the writer works on the old paths
    ClearWriteFailed();
    Clear();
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

    std::string reason;
    std::optional<std::string> text;
    if (FileSize(mFilePath) > kMaxFileBytes) {
        reason = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    } else {
        text = ReadTextFile(mFilePath);
        if (!text) {
            // Could be a permissions problem; never write over a file we could not read.
            mWriteBlocked = true;
            LogErrorF("store: cannot read %s; starting empty and not saving", mFilePath.c_str());
            return false;
        }
        if (ReadText(*text, &reason)) return true;
    }

    fs::path aside = CorruptCopyPath(mFilePath);
    if (RenameFile(mFilePath, aside)) {
        LogWarningF("store: %s %s; kept it as %s and started with empty settings", mFilePath.c_str(), reason.c_str(),
                    aside.filename().c_str());
    } else {
        mWriteBlocked = true;
        LogErrorF("store: %s %s and could not be kept aside; started empty and will not save", mFilePath.c_str(),
                  reason.c_str());
    }
    return false;
}

bool KeyValueStore::ReadText(std::string_view text, std::string* why) {
    Clear();
    if (!JsonDepthWithin(text)) {
        if (why) *why = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    std::string error;
    std::optional<Json> parsed = ParseJson(text, &error);
    if (!parsed || !parsed->is_object()) {
        if (why) *why = parsed ? "is not a JSON object" : "is not valid JSON (" + WithoutExceptionTag(error) + ")";
        return false;
    }
    parsed.reset();  // the parser vouched for the text; only the members' texts are kept

    ForEachMemberText(text, [this](std::string_view keyLiteral, std::string_view value) {
        std::optional<std::string> key = DecodeString(keyLiteral);
        if (!key) return;                // cannot happen for text the parser accepted
        Entry& entry = FindOrAdd(*key);  // a repeated key: the last value wins, as in the parser
        entry.json.assign(value);
        entry.text.clear();
        entry.kind = ValueKind::Kept;
        if (value.empty()) return;
        if (value[0] == '"') {
            if (std::optional<std::string> decoded = DecodeString(value)) {
                entry.kind = ValueKind::String;
                entry.text = std::move(*decoded);
            }
        } else if (std::optional<int> number = ReadPlainInt(value)) {
            entry.kind = ValueKind::Int;
            entry.number = *number;
        }
    });
    return true;
}

KeyValueStore::Entry* KeyValueStore::Find(std::string_view key) {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mEntries[it->second];
}

const KeyValueStore::Entry* KeyValueStore::Find(std::string_view key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mEntries[it->second];
}

KeyValueStore::Entry& KeyValueStore::FindOrAdd(std::string_view key) {
    if (Entry* entry = Find(key)) return *entry;
    mIndex.emplace(std::string(key), mEntries.size());
    Entry& entry = mEntries.emplace_back();
    entry.key.assign(key);
    return entry;
}

void KeyValueStore::Clear() {
    mEntries.clear();
    mIndex.clear();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key);
    if (!entry || entry->kind != ValueKind::String) return std::string(defaultValue);
    return entry->text;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // A key saved again and again (the player record) reuses its strings' storage.
    Entry& entry = FindOrAdd(key);
    entry.kind = ValueKind::String;
    entry.text.assign(value);
    entry.json.clear();
    // Invalid UTF-8 in a value is written as U+FFFD rather than failing the whole save.
    AppendJsonString(entry.json, value);
    mDirty = true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    // A hand-edited value beyond 32 bits, or a float, is kept as read but reads as absent.
    const Entry* entry = Find(key);
    return entry && entry->kind == ValueKind::Int ? entry->number : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Entry& entry = FindOrAdd(key);
    entry.kind = ValueKind::Int;
    entry.number = value;
    entry.text.clear();
    entry.json.clear();
    AppendJsonNumber(entry.json, static_cast<int64_t>(value));
    mDirty = true;
}

std::string KeyValueStore::GetJsonText(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return {};
    if (!entry->json.empty()) return entry->json;
    std::string json;
    if (entry->kind == ValueKind::Int)
        AppendJsonNumber(json, int64_t{entry->number});
    else
        AppendJsonString(json, entry->text);
    return json;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = mIndex.find(key);
    if (it == mIndex.end()) return;
    const size_t index = it->second;
    mIndex.erase(it);
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& [name, at] : mIndex) {
        if (at > index) --at;
    }
    mDirty = true;
}

void KeyValueStore::DeleteAll() {
    if (!mEntries.empty()) mDirty = true;
    Clear();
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

bool KeyValueStore::Flush() {
    // A save waiting for the writer is older than this flush, and other flushes may keep the
    // writer busy for good: it goes first, and its own flush holds this one's changes too.
    if (mWaitingSaveOwner) {
        RunWaitingSave();
        if (!mDirty) return true;
    }
    return Write(false);
}

void KeyValueStore::SaveWhenFree(const void* owner, std::function<void()> save) {
    PM_ASSERT(owner && save);
    if (mWaitingSaveOwner && mWaitingSaveOwner != owner) RunWaitingSave();
    if (!WriterBusy()) {
        mWaitingSaveOwner = nullptr;
        mWaitingSave = nullptr;
        save();
        return;
    }
    mWaitingSaveOwner = owner;
    mWaitingSave = std::move(save);
}

void KeyValueStore::RunWaitingSave(const void* owner) {
    if (owner && owner == mWaitingSaveOwner) RunWaitingSave();
}

void KeyValueStore::RunWaitingSave() {
    if (!mWaitingSaveOwner) return;
    // Moved out first: the save flushes, and a flush may wait for the writer, which runs this.
    std::function<void()> save = std::move(mWaitingSave);
    mWaitingSave = nullptr;
    mWaitingSaveOwner = nullptr;
    save();
}

void KeyValueStore::Update() {
    if (mWaitingSaveOwner && !WriterBusy()) RunWaitingSave();
}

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
    // Laid out by hand into a reused buffer, as dump(2) would: the store is flushed at every
    // save of the player record, several times a second while coins come in.
    text.clear();
    text.append("{");
    bool first = true;
    for (const Entry& entry : mEntries) {
        text.append(first ? "\n  " : ",\n  ");
        first = false;
        AppendJsonString(text, entry.key);
        text.append(": ");
        text.append(entry.json);
    }
    text.append(first ? "}\n" : "\n}\n");
}

bool KeyValueStore::Write(bool final) {
    if (mFilePath.empty()) {
        LogError("store: Flush before Open; nothing written");
        return false;
    }
    if (mWriteBlocked) {
        NoteWriteResult("the unreadable file it holds could not be kept aside");
        return false;
    }
    LayOutText(mFlushBuffer);
    // Replaced every time (a killed process loses nothing); synced at most once a second.
    const double now = mNow();
    const bool sync = final || !mEverSynced || now - mLastSyncAt >= kSyncIntervalSeconds;
    // The last flush of a run is written here, after anything the writer still holds.
    if (final || !HandOver(sync)) {
        WaitForWrites();
        int error = 0;
        const bool ok = WriteFileAtomic(AtomicWritePaths{mFilePath.c_str(), mTempPath.c_str(), mDirectory.c_str()},
                                        mFlushBuffer, sync, &error);
        NoteWriteResult(ok ? std::string() : ErrorText(error));
        if (!ok) return false;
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

void KeyValueStore::NoteWriteResult(const std::string& failure) {
    const bool failed = !failure.empty();
    bool report;
    {
#ifndef __EMSCRIPTEN__
        std::lock_guard lock(mWriterMutex);
#endif
        report = failed != mFailureReported;
        mFailureReported = failed;
        mLastWriteError.assign(failure);  // no allocation once cleared
    }
    // A full disk fails every save of a session: the reason is said once, not every few frames.
    if (!report) return;
    if (failed) {
        LogErrorF("store: could not save %s: %s; the previous file is unchanged (said once until a save works)",
                  mFilePath.c_str(), failure.c_str());
    } else {
        LogInfoF("store: saving %s works again", mFilePath.c_str());
    }
}

std::string KeyValueStore::LastWriteError() const {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(mWriterMutex);
#endif
    return mLastWriteError;
}

#ifdef __EMSCRIPTEN__

// No threads on the web: every flush is written before it returns.
void KeyValueStore::SetBackgroundWrites(bool) {}
bool KeyValueStore::BackgroundWrites() const { return false; }
void KeyValueStore::WaitForWrites() {}
double KeyValueStore::WriteSpacing() const { return 0; }
void KeyValueStore::SetWriteSpacing(double) {}
int KeyValueStore::BackgroundWriteCount() const { return 0; }
bool KeyValueStore::WriterBusy() const { return false; }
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
    RunWaitingSave();  // everything saved so far, even what waited for the writer
    if (!mWriter.joinable()) return;
    std::unique_lock lock(mWriterMutex);
    mHurry = true;
    mWorkArrived.notify_one();  // out of its rest
    mWorkDone.wait(lock, [this] { return !mQueued && !mWriting; });
    mHurry = false;
}

double KeyValueStore::WriteSpacing() const {
    std::lock_guard lock(mWriterMutex);
    return mWriteSpacing;
}

void KeyValueStore::SetWriteSpacing(double seconds) {
    PM_ASSERT(seconds >= 0);
    std::lock_guard lock(mWriterMutex);
    mWriteSpacing = seconds;
}

int KeyValueStore::BackgroundWriteCount() const {
    std::lock_guard lock(mWriterMutex);
    return mBackgroundWrites;
}

bool KeyValueStore::WriterBusy() const {
    if (!mWriter.joinable()) return false;
    std::lock_guard lock(mWriterMutex);
    return mQueued || mWriting || std::chrono::steady_clock::now() < mRestUntil;
}

// Queues the laid-out text for the writer (false when there is no writer). A text still
// waiting is replaced: it is older than this one, which holds everything it held.
bool KeyValueStore::HandOver(bool sync) {
    if (!mWriter.joinable()) return false;
    bool wake;
    {
        std::lock_guard lock(mWriterMutex);
        mQueuedText.swap(mFlushBuffer);
        mQueued = true;
        mQueuedSync = mQueuedSync || sync;  // a replaced text's sync is still owed
        wake = mWriterIdle;                 // a writer that is busy or resting looks again by itself
    }
    if (wake) mWorkArrived.notify_one();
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
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mWriterMutex);
    mRestUntil = Clock::now();
    for (;;) {
        mWriterIdle = true;
        mWorkArrived.wait(lock, [this] { return mQueued || mStopWriter; });
        mWriterIdle = false;
        if (!mQueued) break;
        // Flushes that arrive during the rest replace the queued text: one write holds them all.
        mWorkArrived.wait_until(lock, mRestUntil, [this] { return mHurry || mStopWriter; });
        mWritingText.swap(mQueuedText);
        const bool sync = mQueuedSync;
        mQueued = false;
        mQueuedSync = false;
        mWriting = true;
        lock.unlock();
        // The paths only change in Open(), which waits for this write first.
        int error = 0;
        const bool ok = WriteFileAtomic(AtomicWritePaths{mFilePath.c_str(), mTempPath.c_str(), mDirectory.c_str()},
                                        mWritingText, sync, &error);
        NoteWriteResult(ok ? std::string() : ErrorText(error));
        lock.lock();
        mRestUntil =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mWriteSpacing));
        if (ok) ++mBackgroundWrites;
        mWriting = false;
        mWriteFailed = !ok;  // a later write that succeeds holds everything the failed one did
        mWorkDone.notify_all();
    }
}

#endif

}  // namespace pm
