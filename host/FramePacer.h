// Holds the desktop loop to the director's frame interval. Games that move by a fixed step per
// frame (the car run's road) would run faster on a display that refreshes faster than that.
#pragma once

namespace host {

class FramePacer {
public:
    // A frame starts no earlier than `tolerance` seconds before its time; within that it starts
    // at once, so a display refreshing at the interval itself never waits a whole refresh.
    explicit FramePacer(double tolerance = 0.002) : _tolerance(tolerance) {}
    // Called when the loop is ready for the next frame at `now` (seconds): how long to wait
    // before starting it. A loop more than a frame late starts afresh rather than rushing
    // frames to catch up.
    double nextFrame(double now, double interval);
    // For a loop the display drives and that cannot wait (a browser's animation frames): whether
    // a frame is due at `now`, within `tolerance` seconds; a due frame is counted as started.
    bool frameDue(double now, double interval, double tolerance);

private:
    double _tolerance;
    double _next = 0;
    bool _started = false;
};

}  // namespace host
