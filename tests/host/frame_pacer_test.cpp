// The desktop loop's pacing: 60 frames a second whatever the display's refresh, no frame
// dropped on a 60 Hz display, and no burst of catch-up frames after a stall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/FramePacer.h"

namespace {

constexpr double kInterval = 1.0 / 60;

// Runs the loop for `seconds` of simulated time: each frame waits as the pacer says, renders
// for `render` seconds and, with vsync, presents at the next refresh of a `hz` display (0: no
// vsync). Returns the frame start times.
std::vector<double> simulate(double hz, double render, double seconds, double stallAt = -1, double stall = 0) {
    host::FramePacer pacer;
    std::vector<double> starts;
    double t = 0;
    bool stalled = false;
    while (t < seconds) {
        t += pacer.nextFrame(t, kInterval);
        starts.push_back(t);
        t += render;
        if (!stalled && stallAt >= 0 && t >= stallAt) {
            t += stall;
            stalled = true;
        }
        if (hz > 0) t = std::ceil(t * hz - 1e-9) / hz;
    }
    return starts;
}

TEST(FramePacer, HoldsSixtyFramesASecondOnEveryDisplay) {
    struct Case {
        double hz, render;
    } cases[] = {{60, 0.004}, {75, 0.004}, {120, 0.003}, {144, 0.002}, {240, 0.001}, {0, 0.001}, {0, 0.012}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        SCOPED_TRACE(c.render);
        std::vector<double> starts = simulate(c.hz, c.render, 10);
        const double rate = double(starts.size()) / 10;
        // A 75 Hz display cannot show 60 even frames; the average still holds.
        EXPECT_NEAR(rate, 60, 1.0);
    }
}

TEST(FramePacer, ASixtyHertzDisplayNeverWaitsAWholeRefresh) {
    std::vector<double> starts = simulate(60, 0.008, 5);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kInterval, 1e-6) << i;
}

TEST(FramePacer, AStallIsNotFollowedByABurstOfFrames) {
    std::vector<double> starts = simulate(0, 0.001, 3, 1.0, 0.5);
    size_t after = 0;
    while (after < starts.size() && starts[after] < 1.5) ++after;
    ASSERT_LT(after + 30, starts.size());
    for (size_t i = after + 1; i < after + 30; ++i) EXPECT_GT(starts[i] - starts[i - 1], kInterval * 0.85) << i;
}

}  // namespace

// A loop the display drives (a browser's animation frames) skips the refreshes that come
// before a frame is due: 60 frames a second on a 60, 120 or 144 Hz display, none dropped at 60.
TEST(FramePacer, FrameDueKeepsADisplayDrivenLoopAtSixty) {
    for (double hz : {60.0, 59.94, 120.0, 144.0}) {
        SCOPED_TRACE(hz);
        host::FramePacer pacer;
        int frames = 0;
        const int refreshes = int(10 * hz);
        for (int i = 0; i < refreshes; ++i)
            if (pacer.frameDue(i / hz, kInterval, 0.004)) ++frames;
        EXPECT_NEAR(frames, std::min(600.0, 10 * hz), 6);
    }
}
