/*
 * Keeps one count of play seconds for the whole program, tied to a day, and calls the time-up
 * callback from count once the limit is reached. Reading the count or adding to it first passes
 * through rollOver, which zeroes a count left from another day.
 */
#include "Classes/kit/PlayTime.h"

#include "engine/core/LocalClock.h"

namespace PlayTime {

namespace {
struct State {
    double limit = 0, used = 0;
    int day = 0;
    std::function<void()> onTimeUp, onKeep;
};
State& state() {
    static State s;
    return s;
}
// A new day starts with the whole time again.
void rollOver() {
    State& s = state();
    const int today = eng::LocalClock::today();
    if (today == s.day) return;
    s.day = today;
    s.used = 0;
}
}  // namespace

void setLimit(double seconds) { state().limit = seconds > 0 ? seconds : 0; }
double limit() { return state().limit; }
double used() {
    rollOver();
    return state().used;
}
int day() {
    rollOver();
    return state().day;
}
void reset() {
    state().day = eng::LocalClock::today();
    state().used = 0;
}
void restore(double seconds, int day) {
    state().day = day;
    state().used = seconds > 0 ? seconds : 0;
    // Drops the count at once if `day` is not today: 900 seconds kept from yesterday become 0.
    rollOver();
}
void setOnTimeUp(std::function<void()> fn) { state().onTimeUp = std::move(fn); }
void setOnKeep(std::function<void()> fn) { state().onKeep = std::move(fn); }
void keep() {
    if (state().onKeep) state().onKeep();
}

bool count(double dt, bool busy) {
    State& s = state();
    rollOver();
    s.used += dt;
    // Seconds still add up while `busy`, so the call comes with the first free frame after the
    // limit.
    if (s.limit <= 0 || s.used < s.limit || busy || !s.onTimeUp) return false;
    s.onTimeUp();
    return true;
}

}  // namespace PlayTime
