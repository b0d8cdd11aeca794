// Shared set-up for engine tests that need GL: one off-screen window and context for the whole
// test binary, the director on a 640 x 1136 design resolution, and a clean engine per test.
#pragma once

namespace eng::test {

// Whether glibc's own allocator owns the heap (not a sanitizer's): heap figures mean something.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = true;
#else
constexpr bool kGlibcHeap = false;
#endif

// Creates the context once; false when no GL is available (the test should then fail).
bool ensureGL();
// Ends the running scene, actions, timers and listeners, drains the pool.
void resetEngine();
// One frame of 1/60 s: update and draw.
void frame();
void frames(int n);

}  // namespace eng::test
