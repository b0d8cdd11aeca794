/*
 * Opens one off-screen GL window for the whole test process on first demand, then clears the
 * engine's shared singletons and steps it in fixed 1/60 s frames.
 */
#include "support/TestEnv.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/SdlGLView.h"

namespace eng::test {

bool ensureGL() {
    // The static initialiser runs on the first call and its result is kept, so after a failure
    // later calls return false without another try.
    static bool ok = [] {
        // The final 0 leaves a value already in the environment alone, so a run can pick other
        // drivers.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "1", 0);  // tests run side by side
        std::string err;
        SdlGLView* view = SdlGLView::create("engine-tests", 640, 1136, true, &err);
        if (!view) {
            std::fprintf(stderr, "no GL for tests: %s\n", err.c_str());
            return false;
        }
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view);
        view->release();
        return Renderer::instance().initGL();
    }();
    return ok;
}

void resetEngine() {
    Director::getInstance()->reset();
    Scheduler::instance().unscheduleAll();
    EventDispatcher::instance().removeAllEventListeners();
    AutoreleasePool::instance().drain();
}

void frame() { Director::getInstance()->mainLoop(1.f / 60); }

void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

}  // namespace eng::test
