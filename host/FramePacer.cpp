/*
 * Keeps one schedule, `_next`, that waiting and polling loops both advance.
 */
#include "host/FramePacer.h"

namespace host {

double FramePacer::nextFrame(double now, double interval) {
    if (!_started || now - _next > interval) {
        _next = now;
        _started = true;
    }
    const double early = _next - now;
    // Advances from the scheduled time, not from `now`, so small delays do not add up.
    _next += interval;
    return early > _tolerance ? early : 0;
}

bool FramePacer::frameDue(double now, double interval, double tolerance) {
    if (_started && now + tolerance < _next) return false;
    nextFrame(now, interval);
    return true;
}

}  // namespace host
