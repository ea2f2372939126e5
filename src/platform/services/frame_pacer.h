// FramePacer: holds a window's frame rate when presenting does not wait for the display.
//
// Drivers may accept a swap interval of 1 and then ignore it (SDL's offscreen driver, software
// GL): the game would spin as fast as the processor draws. The pacer watches the real interval
// between presents over the first frames and, when it is clearly shorter than the display's
// refresh, paces frames by its own clock instead.
//
//   FramePacer pacer(displayHz);
//   for (;;) { ...frame...; window.Present(); sleep_for(pacer.FramePresented(now(), 1.0 / 60)); }
#pragma once

namespace pm {

class FramePacer {
public:
    static constexpr int kWarmUpFrames = 5;  // the first frames load and compile: not measured
    static constexpr int kProbeFrames = 30;  // measured intervals before deciding
    // Presents closer together than this share of the refresh interval cannot be waiting for it.
    static constexpr double kVsyncShare = 0.75;

    // `displayHz`: the display's refresh rate (0 or less = unknown, taken as 60).
    // `vsyncRequested`: whether the driver accepted a swap interval of 1; when it did not,
    // the pacer paces from the first frame.
    FramePacer(double displayHz, bool vsyncRequested);

    // Call right after each present, with a steady clock's seconds. Returns how long to sleep
    // before the next frame starts so that frames come every `targetSeconds` (0 while vsync
    // holds or is still being measured).
    double FramePresented(double now, double targetSeconds);

    bool Measuring() const { return mMeasuring; }
    bool PacesByClock() const { return mPaced; }
    // Median interval between presents over the probe, in seconds (0 until measured).
    double MeasuredInterval() const { return mMeasured; }

private:
    double mRefreshSeconds;
    bool mMeasuring;
    bool mPaced;
    int mFrames = 0;
    double mLastPresent = -1;
    double mNextFrameAt = -1;  // the paced clock's next frame start
    double mMeasured = 0;
    double mIntervals[kProbeFrames] = {};
};

}  // namespace pm
