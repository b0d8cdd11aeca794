// Play time against a grown-up's limit: every game's frame counts the seconds it is shown (the
// frame loop stops in the background, so those do not count); once the limit is reached and the
// game's input is free again (a celebration plays out), the shell's break is called. The count
// belongs to a day: it starts again on a new day or when the shell resets it, and the shell keeps
// it between runs (a restart must not give a fresh limit).
#pragma once
#include <functional>

namespace PlayTime {

void setLimit(double seconds);  // 0: no limit
double limit();
double used();  // today's seconds
int day();      // the day they belong to, yyyymmdd
void reset();   // today, from nothing
// The count kept from an earlier run: `seconds` of play on `day` (yyyymmdd); another day's count
// is not today's.
void restore(double seconds, int day);
// Called once when the time is up (the shell shows its break screen).
void setOnTimeUp(std::function<void()> fn);
// Called when the count is worth keeping: a game scene ends.
void setOnKeep(std::function<void()> fn);
void keep();
// A second (or `dt`) of a game shown; `busy` while its input is locked. Returns true when the
// time-up call was made.
bool count(double dt, bool busy);

}  // namespace PlayTime
