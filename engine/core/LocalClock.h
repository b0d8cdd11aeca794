// The device's local time of day; a host or test may pin it.
#pragma once

namespace eng {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

class LocalClock {
public:
    static TimeOfDay now();
    static void pin(int hour, int minute);
    static void unpin();
};

}  // namespace eng
