// Random input for robustness runs: taps, drags, long presses, back keys and
// background/foreground pairs spread over the screen, deterministic for a seed. Host dialogs are
// answered at random, except that leaving the app is never accepted.
#pragma once

namespace host {

class Harness;

// Runs `events` random events; prints a line per scene entered and a summary. Returns 0.
int runMonkey(Harness& harness, unsigned long long events, unsigned long long seed);

}  // namespace host
