// Shared set-up for engine tests that need GL: one off-screen window and context for the whole
// test binary, the director on a 640 x 1136 design resolution, and a clean engine per test.
#pragma once

namespace eng::test {

// Creates the context once; false when no GL is available (the test should then fail).
bool ensureGL();
// Ends the running scene, actions, timers and listeners, drains the pool.
void resetEngine();
// One frame of 1/60 s: update and draw.
void frame();
void frames(int n);

}  // namespace eng::test
