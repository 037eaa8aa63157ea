#include "app/window/frame_limiter.h"

#include <gtest/gtest.h>

namespace vr::app {
namespace {

TEST(FrameLimiter, UnknownRateFallsBackToSixty) {
    for (double hz : {0.0, -1.0}) EXPECT_DOUBLE_EQ(FrameLimiter(hz).period(), 1.0 / 60.0) << hz;
    EXPECT_DOUBLE_EQ(FrameLimiter(144).period(), 1.0 / 144.0);
}

// Simulated clock: each frame takes `work` seconds, then waits what the limiter says.
TEST(FrameLimiter, QuickFramesKeepTheDisplayBeat) {
    FrameLimiter limiter(50);  // 20 ms
    double now = 0;
    EXPECT_EQ(limiter.Wait(now), 0) << "the first frame goes straight out";
    for (int frame = 1; frame <= 100; ++frame) {
        now += 0.005;
        now += limiter.Wait(now);
        EXPECT_NEAR(now, frame * 0.020, 1e-9) << "frame " << frame;
    }
}

TEST(FrameLimiter, SlowFramesAreNotHeldBack) {
    FrameLimiter limiter(50);
    double now = 0;
    limiter.Wait(now);
    for (int frame = 0; frame < 20; ++frame) {
        now += 0.030;
        EXPECT_EQ(limiter.Wait(now), 0) << "frame " << frame;
    }
}

TEST(FrameLimiter, OneLateFrameDoesNotMakeTheNextRush) {
    struct Case {
        const char* name;
        double late;      // the slow frame's work, seconds
        double nextWait;  // what a 5 ms frame after it waits
    } cases[] = {
        // Late by less than a period: the beat holds, the next frame lands back on it.
        {"a little late", 0.025, 0.060 - 0.050},
        // Late by more: a new beat starts from the slow frame, a full period after it.
        {"very late", 0.100, 0.140 - 0.125},
    };
    for (const Case& c : cases) {
        FrameLimiter limiter(50);
        double now = 0;
        limiter.Wait(now);
        now += 0.005;
        now += limiter.Wait(now);  // on the beat at 20 ms
        now += c.late;
        EXPECT_EQ(limiter.Wait(now), 0) << c.name;
        now += 0.005;
        EXPECT_NEAR(limiter.Wait(now), c.nextWait, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace vr::app
