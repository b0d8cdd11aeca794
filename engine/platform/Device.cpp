/*
 * Writes each vibration request to the trace as seconds with three decimals, such as 0.250, then
 * passes it to the host's callback if one is set.
 */
#include "engine/platform/Device.h"

#include <cstdio>

#include "engine/core/Trace.h"

namespace eng {

namespace {
std::function<void(float)>& vibrator() {
    static std::function<void(float)> v;
    return v;
}
}  // namespace

void Device::setVibrator(std::function<void(float)> v) { vibrator() = std::move(v); }

void Device::vibrate(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    Trace::emit("vibrate", buf);
    if (vibrator()) vibrator()(seconds);
}

}  // namespace eng
