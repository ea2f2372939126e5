/*
 * Turns events into JSON lines, gathers them in mPending and writes them out as one batch. Append
 * formats a line through FormatLine, shows it to the listener and queues it; Flush sends the batch
 * to the echo stream and the file, renaming a full file first. Open and the destructor both flush,
 * so queued lines go to the directory that was current when they were queued.
 */
#include "platform/services/event_log.h"

#include <cmath>

#include "platform/base/json_writer.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// Milliseconds are plenty for a reader, and keep float noise out of the file.
double RoundToMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

EventLog::~EventLog() { Flush(); }

void EventLog::Open(const std::filesystem::path& directory) {
    Flush();
    mFile.Close();
    mDirectory = directory;
    mPath = directory.empty() ? std::filesystem::path() : directory / kFileName;
    mRotatedPath = directory.empty() ? std::filesystem::path() : directory / kRotatedFileName;
    // The new file's size is read at the first flush that has lines for it, not here.
    mSizeKnown = false;
    mLogged = 0;
}

std::string EventLog::FormatLine(double t, std::string_view service, std::string_view name,
                                 std::optional<int64_t> level, const EventParams& params) {
    std::string line;
    JsonTextWriter w(line);
    w.BeginObject();
    w.Key("t");
    w.Double(RoundToMilliseconds(t));
    w.Key("service");
    w.String(service);
    w.Key("name");
    w.String(name);
    if (level) {
        w.Key("level");
        w.Int(*level);
    }
    w.Key("params");
    w.BeginObject();
    for (const EventParam& param : params) {
        w.Key(param.key);
        if (const auto* i = std::get_if<int64_t>(&param.value))
            w.Int(*i);
        else if (const auto* d = std::get_if<double>(&param.value))
            w.Double(*d);
        else
            w.String(std::get<std::string>(param.value));
    }
    w.EndObject();
    w.EndObject();
    return line;
}

void EventLog::Append(std::string_view service, std::string_view name, std::optional<int64_t> level,
                      const EventParams& params) {
    const size_t start = mPending.size();
    mPending += FormatLine(mClock ? mClock->time : 0.0, service, name, level, params);
    // The view points into mPending, so a listener may use it only during the call and must copy
    // what it keeps.
    if (mListener) mListener(std::string_view(mPending).substr(start));
    mPending += '\n';
    ++mPendingLines;
    ++mLogged;
}

bool EventLog::Flush() {
    if (mPending.empty()) return true;
    if (mEcho) {
        std::fwrite(mPending.data(), 1, mPending.size(), mEcho);
        std::fflush(mEcho);
    }
    bool ok = true;
    if (!mPath.empty()) {
        if (!mSizeKnown) {
            mFileBytes = FileSize(mPath);
            mSizeKnown = true;
        }
        // Rotate before the file passes the bound, so neither file ever holds a torn frame.
        if (mFileBytes > 0 && mFileBytes + mPending.size() > mRotateBytes) {
            // With a bound of 100 bytes, a file of 90 and a batch of 20 rotate first, since 110
            // exceeds 100. An empty file is not rotated and takes even an oversized batch whole.
            mFile.Close();
            // When the rename fails the count stays, so the batch joins the old file and the next
            // flush tries again.
            if (ReplaceFileByRename(mPath, mRotatedPath)) mFileBytes = 0;
        }
        ok = mFile.Append(mPath, mPending);
        if (ok) {
            mFileBytes += mPending.size();
        } else {
            mSizeKnown = false;  // a partial write leaves the size unknown
            if (!mWarned) {
                mWarned = true;
                LogWarningF("events: cannot append to %s; events of this run may be missing", mPath.c_str());
            }
        }
    }
    mPending.clear();
    mPendingLines = 0;
    return ok;
}

}  // namespace pm
