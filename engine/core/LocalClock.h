// The device's local time of day and date; a host or test may pin them.
#pragma once

namespace eng {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

class LocalClock {
public:
    static TimeOfDay now();
    // Today's date as the number yyyymmdd (20270104).
    static int today();
    static void pin(int hour, int minute);
    static void pinDate(int yyyymmdd);
    static void unpin();  // the time and the date
};

}  // namespace eng
