// Play time against a grown-up's limit: every game's frame counts the seconds it is shown (the
// frame loop stops in the background, so those do not count); once the limit is reached and the
// game's input is free again (a celebration plays out), the shell's break is called. The count
// starts again on a new day or when the shell resets it.
#pragma once
#include <functional>

namespace PlayTime {

void setLimit(double seconds);  // 0: no limit
double limit();
double used();
void reset();
// Called once when the time is up (the shell shows its break screen).
void setOnTimeUp(std::function<void()> fn);
// A second (or `dt`) of a game shown; `busy` while its input is locked. Returns true when the
// time-up call was made.
bool count(double dt, bool busy);

}  // namespace PlayTime
