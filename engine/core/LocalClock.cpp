/*
 * Reads the system's local time on each call unless a time is pinned; a pinned time stands still,
 * at second 0, until unpin.
 */
#include "engine/core/LocalClock.h"

#include <ctime>

namespace eng {

namespace {
bool pinned = false;
TimeOfDay pinnedTime;
}  // namespace

TimeOfDay LocalClock::now() {
    if (pinned) return pinnedTime;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::pin(int hour, int minute) {
    pinned = true;
    pinnedTime = TimeOfDay{hour, minute, 0};
}

void LocalClock::unpin() { pinned = false; }

}  // namespace eng
