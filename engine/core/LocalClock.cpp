/*
 * Gives local time and date from the system clock, or fixed values once pinned; the two are pinned
 * separately but unpinned together.
 */
#include "engine/core/LocalClock.h"

#include <ctime>

namespace eng {

namespace {
bool pinned = false, datePinned = false;
TimeOfDay pinnedTime;
int pinnedDate = 0;
}  // namespace

TimeOfDay LocalClock::now() {
    if (pinned) return pinnedTime;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int LocalClock::today() {
    if (datePinned) return pinnedDate;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Packs the date into decimal digits; tm_mon counts from 0, so month index 2 and day 5 add
    // 305.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

void LocalClock::pinDate(int yyyymmdd) {
    datePinned = true;
    pinnedDate = yyyymmdd;
}

void LocalClock::pin(int hour, int minute) {
    pinned = true;
    pinnedTime = TimeOfDay{hour, minute, 0};
}

void LocalClock::unpin() {
    pinned = false;
    datePinned = false;
}

}  // namespace eng
