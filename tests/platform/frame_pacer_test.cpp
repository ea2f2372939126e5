// The desktop host's pacing: a driver that says it waits for the display but does not is caught
// after a few frames and paced by the clock; one that really waits is left alone.
#include <gtest/gtest.h>

#include "platform/services/frame_pacer.h"

namespace pm {
namespace {

// Runs `frames` frames that each take `work` seconds before presenting, plus whatever the
// pacer asks to sleep; returns the average frame period over the last half.
double AveragePeriod(FramePacer& pacer, double work, int frames, double target) {
    double now = 0, halfway = 0;
    for (int i = 0; i < frames; ++i) {
        if (i == frames / 2) halfway = now;
        now += work;
        now += pacer.FramePresented(now, target);
    }
    return (now - halfway) / (frames - frames / 2);
}

TEST(FramePacer, PacesByTheClockOnlyWhenPresentingDoesNotWait) {
    constexpr double kTarget = 1.0 / 60;
    struct Case {
        double displayHz;
        bool vsyncAccepted;
        double presentEvery;  // seconds between presents without any pacing
        bool paced;
        double period;  // what the frames end up at
    };
    const Case cases[] = {
        {60, true, 0.001, true, kTarget},          // offscreen driver: accepts vsync, ignores it
        {0, true, 0.0005, true, kTarget},          // unknown refresh counts as 60 Hz
        {60, true, 1.0 / 60, false, 1.0 / 60},     // a real 60 Hz display
        {144, true, 1.0 / 144, false, 1.0 / 144},  // a real fast display is not slowed down
        {60, false, 0.002, true, kTarget},         // no vsync at all: paced from the first frame
        {60, true, 0.030, false, 0.030},           // slower than the display: nothing to hold back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayHz << " Hz, every " << c.presentEvery << " s");
        FramePacer pacer(c.displayHz, c.vsyncAccepted);
        const double period = AveragePeriod(pacer, c.presentEvery, 200, kTarget);
        EXPECT_FALSE(pacer.Measuring());
        EXPECT_EQ(pacer.PacesByClock(), c.paced);
        EXPECT_NEAR(period, c.period, 1e-6);
    }
}

TEST(FramePacer, ALongFrameMovesTheGridInsteadOfRushingTheNextFrames) {
    FramePacer pacer(60, false);
    double now = 0;
    for (int i = 0; i < 10; ++i) {
        now += 0.001;
        now += pacer.FramePresented(now, 0.02);
    }
    now += 0.5;  // a frame stalls for half a second
    const double sleep = pacer.FramePresented(now, 0.02);
    EXPECT_NEAR(sleep, 0.02, 1e-9) << "the next frame keeps its full period";
    // A timed run asks for no pacing at all.
    EXPECT_EQ(pacer.FramePresented(now + 0.03, 0), 0);
}

}  // namespace
}  // namespace pm
