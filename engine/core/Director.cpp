#include "engine/core/Director.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/actions/Action.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"

namespace eng {

namespace {
void stepActions(float dt, void* am) { static_cast<ActionManager*>(am)->update(dt); }

// Picture decodes are large, short-lived blocks. Left to itself the allocator raises its mmap
// threshold after the first one is freed and then keeps every later decode in the heap, where
// freed space stays resident; a fixed threshold sends them to mmap and back to the system.
// Fixing it also fixes the trim threshold at 128 KiB, and the GL driver's per-frame scratch
// (binned triangles, several MiB when a frame is busy) is then handed back after every frame
// and faulted in again on the next. The top of the heap is kept up to a bound instead; scene
// changes still trim it all.
void boundHeapGrowth() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}

// Tells a scene it is leaving and ends it (its actions, timers and listeners go).
void endScene(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

// Hands the heap's free pages back to the system (after a scene's textures are dropped).
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

Director* Director::getInstance() {
    static Director* d = [] {
        boundHeapGrowth();
        auto* dir = new Director();
        Scheduler::instance().addSystemUpdate(stepActions, &ActionManager::instance());
        return dir;
    }();
    return d;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    if (!_view) return Size(640, 1136);
    return _view->hasDesignResolution() ? _view->getDesignResolutionSize() : _view->getFrameSize();
}

Size Director::getWinSizeInPixels() const { return _view ? _view->getFrameSize() : Size(640, 1136); }

Vec2 Director::convertToGL(const Vec2& p) const {
    if (!_view) return Vec2(p.x, getWinSize().height - p.y);
    return _view->viewToGL(p);
}

Vec2 Director::convertToUI(const Vec2& p) const {
    if (!_view) return Vec2(p.x, getWinSize().height - p.y);
    return _view->glToView(p);
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _next) return;
    scene->retain();
    if (_next) _next->release();
    _next = scene;
    _nextMaker = nullptr;
}

void Director::replaceSceneBuiltLater(std::function<Scene*()> makeScene) {
    if (!makeScene) return;
    if (_next) _next->release();
    _next = nullptr;
    _nextMaker = std::move(makeScene);
}

void Director::setOverlay(Node* overlay) {
    if (overlay == _overlay) return;
    if (overlay) {
        overlay->retain();
        overlay->onEnter();
        overlay->onEnterTransitionDidFinish();
    }
    if (_overlay) {
        // Hidden, not ended: its owner shows it again with its listeners and timers intact.
        _overlay->onExit();
        _overlay->release();
    }
    _overlay = overlay;
}

void Director::finishTransition(Scene* transition, Scene* inScene) {
    if (transition != _running || !inScene) return;
    inScene->retain();
    if (_transitionIn) _transitionIn->release();
    _transitionIn = inScene;
    _transitionDone = transition;
}

void Director::completeTransition() {
    Scene* transition = _transitionDone;
    Scene* in = _transitionIn;
    _transitionDone = _transitionIn = nullptr;
    if (transition != _running) {
        if (in) in->release();
        return;
    }
    // The in-scene is already entered; only the transition itself leaves.
    _running = in;
    transition->onExit();
    transition->cleanup();
    transition->release();
    in->onEnterTransitionDidFinish();
    _sceneChanged = true;
}

void Director::setNextScene() {
    if (_sceneGate && !_sceneGate()) {
        auto* fade = dynamic_cast<TransitionFade*>(_next);
        if (_nextMaker || (fade && fade->makesScene())) return;
    }
    if (_nextMaker) {
        std::function<Scene*()> make = std::move(_nextMaker);
        _nextMaker = nullptr;
        if (Scene* old = _running) {
            _running = nullptr;
            endScene(old);
            old->release();
        }
        releaseUnusedResources();
        Scene* made = make();
        if (!made) {
            reportError("scene change: the scene maker gave no scene; an empty one is shown");
            made = Scene::create();
        }
        made->retain();
        _next = made;
    }
    Scene* next = _next;
    _next = nullptr;
    Scene* old = _running;
    _running = next;  // already retained by replaceScene
    if (old) {
        // A fade from the old scene keeps it running and ends it itself.
        auto* fade = dynamic_cast<TransitionFade*>(next);
        if (!fade || fade->getOutScene() != old) endScene(old);
        old->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
    _sceneChanged = true;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionFade*>(_running) != nullptr; }

void Director::updateFrame(float dt) {
    if (_transitionDone) completeTransition();
    if (_next || _nextMaker) setNextScene();
    EventDispatcher::instance().deliverHeldKeys();
    if (!_animating) return;
    Scheduler::instance().update(dt);
    ActionManager::instance().startPending();
    AudioEngine::update(dt);
    _totalTime += double(dt);
    ++_frames;
}

void Director::renderOnly() { render(false); }

bool Director::render(bool onlyIfChanged) {
    Renderer& r = Renderer::instance();
    if (!_view || !r.isReady()) return false;
    Size frame = _view->getFrameSize();
    Size design = getWinSize();
    r.setViewport(0, 0, int(frame.width), int(frame.height));
    r.setProjectionOrtho(design.width, design.height);
    if (_running) _running->visit(r, Affine::IDENTITY, false);
    if (_overlay) _overlay->visit(r, Affine::IDENTITY, false);
    // A still frame (the same draw list as the one on screen) is not drawn again: the last
    // frame stays presented. A toy left running then costs next to nothing.
    const Color4F clear = r.shadedClear(_clearColor);
    if (onlyIfChanged && !_redrawNeeded && r.queueMatchesLastFrame(clear)) {
        r.discardQueue();
        return false;
    }
    if (onlyIfChanged) r.rememberFrame(clear);
    // Drawn without presenting (a screenshot): what is on screen is older, so draw the next one.
    _redrawNeeded = !onlyIfChanged;
    r.clear(clear);
    r.flush();
    return true;
}

void Director::drawFrame() {
    _lastFrameDrawn = false;
    if (_view && Renderer::instance().isReady() && render(true)) {
        _view->swapBuffers();
        _lastFrameDrawn = true;
    }
    AutoreleasePool::instance().drain();
    if (_sceneChanged) {
        _sceneChanged = false;
        releaseUnusedResources();
    } else if (_lastFrameDrawn && TextureCache::instance().dropUnusedBeyond(TextureCache::kKeptUnusedBytes)) {
        // A still frame changed nothing, so only a drawn one can have left pictures unused.
        Renderer::instance().releaseDeletedTextures();
        returnFreedMemory();
    }
}

void Director::releaseUnusedResources() {
    FontAtlasCache::instance().purgeUnused();
    TextureCache::instance().removeUnusedTextures();
    Renderer::instance().releaseDeletedTextures();
    if (AudioBackend* audio = AudioEngine::getBackend()) audio->releaseIdleSounds();
    returnFreedMemory();
}

void Director::mainLoop(float dt) {
    if (!_animating) {
        // The frame loop is stopped: nothing runs, nothing is drawn.
        AutoreleasePool::instance().drain();
        return;
    }
    updateFrame(dt);
    drawFrame();
}

Scheduler* Director::getScheduler() const { return &Scheduler::instance(); }
ActionManager* Director::getActionManager() const { return &ActionManager::instance(); }
EventDispatcher* Director::getEventDispatcher() const { return &EventDispatcher::instance(); }
Renderer* Director::getRenderer() const { return &Renderer::instance(); }
TextureCache* Director::getTextureCache() const { return &TextureCache::instance(); }

void Director::reset() {
    if (_transitionIn) {
        _transitionIn->release();
        _transitionIn = nullptr;
    }
    _transitionDone = nullptr;
    if (_next) {
        _next->release();
        _next = nullptr;
    }
    _nextMaker = nullptr;
    setOverlay(nullptr);
    _redrawNeeded = true;
    if (Scene* old = _running) {
        _running = nullptr;
        endScene(old);
        old->release();
    }
    EventDispatcher::instance().setEnabled(true);
    EventDispatcher::instance().dropHeldKeys();
    AutoreleasePool::instance().drain();
    ActionManager::instance().removeAllActions();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeUnusedTextures();
    _animating = true;
}

}  // namespace eng
