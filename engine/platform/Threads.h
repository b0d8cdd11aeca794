// Whether this build can start threads. A browser page has them only when it is cross-origin
// isolated, and then runs the build made with them; elsewhere work meant for a worker is done
// on the main thread when it is needed.
#pragma once

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace eng
