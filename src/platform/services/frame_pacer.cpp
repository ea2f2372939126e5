#include "platform/services/frame_pacer.h"

#include <algorithm>

#include "platform/base/assert.h"

namespace pm {

FramePacer::FramePacer(double displayHz, bool vsyncRequested)
    : mRefreshSeconds(1.0 / (displayHz > 0 ? displayHz : 60.0)), mMeasuring(vsyncRequested), mPaced(!vsyncRequested) {}

double FramePacer::FramePresented(double now, double targetSeconds) {
    PM_ASSERT(targetSeconds >= 0);
    const double last = mLastPresent;
    mLastPresent = now;
    if (mMeasuring) {
        const int probe = mFrames++ - kWarmUpFrames;
        if (probe >= 0 && last >= 0) mIntervals[probe] = now - last;
        if (probe + 1 < kProbeFrames) return 0;
        std::sort(mIntervals, mIntervals + kProbeFrames);
        mMeasured = mIntervals[kProbeFrames / 2];
        mMeasuring = false;
        mPaced = mMeasured < kVsyncShare * mRefreshSeconds;
        if (!mPaced) return 0;
    }
    if (!mPaced || targetSeconds <= 0) return 0;
    // Frame starts on a fixed grid, so sleeping's own lateness does not add up; a frame that ran
    // long moves the grid rather than making the next ones rush to catch up.
    if (mNextFrameAt < 0 || now > mNextFrameAt + targetSeconds) mNextFrameAt = now;
    mNextFrameAt += targetSeconds;
    return std::max(0.0, mNextFrameAt - now);
}

}  // namespace pm
