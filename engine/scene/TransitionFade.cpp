/*
 * Runs two scenes at once under a full-window quad whose opacity rises to the midpoint and falls
 * after it. The transition retains both scenes and drives their enter, exit and cleanup calls
 * itself. update moves the clock, switches the visible scene halfway and at the end hands the new
 * scene to the Director. onExit does the teardown if the fade is cut short, and _finished keeps
 * the two endings from both running.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
Texture2D* whiteTexture() {
    // Made on first use and kept for the rest of the program; the tint comes from the vertices.
    static Texture2D* tex = [] {
        auto* t = new Texture2D();
        const unsigned char px[4] = {255, 255, 255, 255};
        t->initWithPremultipliedRgba(1, 1, px);
        return t;
    }();
    return tex;
}
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

TransitionFade::~TransitionFade() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    _duration = duration > 0 ? duration : 0.f;
    _color = color;
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance()->getRunningScene();
    if (_outScene) _outScene->retain();
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    EventDispatcher::instance().cancelAllTouches();
    // Turned on again by whichever ending runs, in update or in onExit.
    EventDispatcher::instance().setEnabled(false);
    // Both scenes live during the fade; the old one is told it is leaving, the new one starts
    // now, hidden until the midpoint.
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (_finished) return;
    _elapsed += double(dt);
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (!_switched && _elapsed + 1e-6 >= _duration * 0.5) _switched = true;
    if (_elapsed + 1e-6 >= _duration) {
        // Set before the handover, so that an onExit that follows leaves the new scene running.
        _finished = true;
        unscheduleUpdate();
        EventDispatcher::instance().setEnabled(true);
        if (_outScene) {
            _outScene->onExit();
            _outScene->cleanup();
            _outScene->release();
            _outScene = nullptr;
        }
        Director::getInstance()->finishTransition(this, _inScene);
    }
}

void TransitionFade::onExit() {
    if (!_finished) {
        // Replaced while fading: both scenes go.
        _finished = true;
        EventDispatcher::instance().setEnabled(true);
        if (_outScene) {
            _outScene->onExit();
            _outScene->cleanup();
            _outScene->release();
            _outScene = nullptr;
        }
        if (_inScene) {
            _inScene->onExit();
            _inScene->cleanup();
        }
    }
    Scene::onExit();
}

void TransitionFade::cleanup() { Scene::cleanup(); }

void TransitionFade::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    Scene* shown = _switched ? _inScene : _outScene;
    if (shown) shown->visit(renderer, parentTransform, parentDirty);
    double half = _duration * 0.5;
    // For a fade of 1 s, k is 0.5 at 0.25 s, 1 at 0.5 s and 0.5 again at 0.75 s. A zero duration
    // gives full colour and avoids dividing by zero.
    double k = half <= 0 ? 1.0 : (_switched ? 1.0 - (_elapsed - half) / half : _elapsed / half);
    if (k < 0) k = 0;
    if (k > 1) k = 1;
    auto a = uint8_t(k * 255.0 + 0.5);
    if (a == 0) return;
    Size s = Director::getInstance()->getWinSize();
    uint8_t r = uint8_t(_color.r * a / 255), g = uint8_t(_color.g * a / 255), b = uint8_t(_color.b * a / 255);
    Quad q;
    q.bl = Vertex{0, 0, r, g, b, a, 0, 0};
    q.br = Vertex{s.width, 0, r, g, b, a, 1, 0};
    q.tl = Vertex{0, s.height, r, g, b, a, 0, 1};
    q.tr = Vertex{s.width, s.height, r, g, b, a, 1, 1};
    renderer.addQuad(whiteTexture()->getName(), BlendFunc::ALPHA_PREMULTIPLIED, q);
}

}  // namespace eng
