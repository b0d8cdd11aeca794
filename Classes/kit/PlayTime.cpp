#include "Classes/kit/PlayTime.h"

#include <ctime>

namespace PlayTime {

namespace {
struct State {
    double limit = 0, used = 0;
    int day = -1;
    std::function<void()> onTimeUp;
};
State& state() {
    static State s;
    return s;
}
int today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year * 400 + local.tm_yday;
}
}  // namespace

void setLimit(double seconds) { state().limit = seconds > 0 ? seconds : 0; }
double limit() { return state().limit; }
double used() { return state().used; }
void reset() { state().used = 0; }
void setOnTimeUp(std::function<void()> fn) { state().onTimeUp = std::move(fn); }

bool count(double dt, bool busy) {
    State& s = state();
    const int day = today();
    if (day != s.day) {  // a new day starts with the whole time again
        s.day = day;
        s.used = 0;
    }
    s.used += dt;
    if (s.limit <= 0 || s.used < s.limit || busy || !s.onTimeUp) return false;
    s.onTimeUp();
    return true;
}

}  // namespace PlayTime
