/*
 * Covers the change between two scenes with a window-sized quad whose alpha rises until half time
 * and falls after it. onEnter switches input off, swaps the old scene for a picture when there is
 * a maker, and starts the new scene. update advances _elapsed, flips _switched at half time and
 * hands the new scene to the Director at the end; visit chooses what to draw from those two
 * values. onExit does the tidying when the fade is cut short.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
// One white texel, made on first use and kept for the life of the process. White leaves the vertex
// colours as they are, so visit can draw a plain coloured quad with it.
Texture2D* whiteTexture() {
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

// Goes round initWithDuration, which refuses a null scene: here _inScene stays null until onEnter
// runs the maker. A negative duration becomes 0.
TransitionFade* TransitionFade::create(float duration, SceneMaker makeScene, const Color3B& color) {
    if (!makeScene) return nullptr;
    auto* t = new TransitionFade();
    if (!t->Scene::init()) {
        delete t;
        return nullptr;
    }
    t->_makeScene = std::move(makeScene);
    t->_duration = duration > 0 ? duration : 0.f;
    t->_color = color;
    t->_outScene = Director::getInstance()->getRunningScene();
    if (t->_outScene) t->_outScene->retain();
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (_outPicture) _outPicture->release();
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

// Clearing the pointer makes a second call do nothing, which update and onExit rely on when a
// maker's fade has already ended the old scene.
void TransitionFade::endOutScene() {
    if (!_outScene) return;
    _outScene->onExit();
    _outScene->cleanup();
    _outScene->release();
    _outScene = nullptr;
}

// The old scene has to be ended before releaseUnusedResources, so that what it held can be freed,
// and the maker runs after both. When the renderer is not ready or no picture is made, the first
// half shows just the colour quad.
void TransitionFade::replaceOutSceneByPicture() {
    if (_outScene && Renderer::instance().isReady()) {
        Size s = Director::getInstance()->getWinSize();
        _outPicture = RenderTexture::create(int(s.width + 0.5f), int(s.height + 0.5f));
        if (_outPicture) {
            _outPicture->retain();
            _outPicture->setPosition(s.width * 0.5f, s.height * 0.5f);
            Renderer& r = Renderer::instance();
            _outPicture->beginWithClear(0, 0, 0, 1);
            _outScene->visit(r, Affine::IDENTITY, false);
            _outPicture->end();
            // Drawn now, while the old scene's pictures still exist.
            r.flush();
        }
    }
    if (_outScene) {
        _outScene->onExitTransitionDidStart();
        endOutScene();
    }
    Director::getInstance()->releaseUnusedResources();
    Scene* made = _makeScene();
    // Empties the maker, so makesScene() turns false and whatever it captured is let go.
    _makeScene = nullptr;
    if (!made) {
        reportError("fade: the scene maker gave no scene; an empty one is shown");
        made = Scene::create();
    }
    _inScene = made;
    _inScene->retain();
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
    EventDispatcher::instance().setEnabled(false);
    // The old one is told it is leaving (or ended, with a maker); the new one starts now,
    // hidden until the midpoint.
    if (_makeScene) replaceOutSceneByPicture();
    else if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (_finished) return;
    _elapsed += double(dt);
    // The margin of 1e-6 lets a sum of frame steps that lands a hair short of the mark still count
    // in this frame.
    if (!_switched && _elapsed + 1e-6 >= _duration * 0.5) {
        _switched = true;
        if (_outPicture) {
            _outPicture->release();
            _outPicture = nullptr;
        }
    }
    if (_elapsed + 1e-6 >= _duration) {
        // Set before the handover, so an onExit that follows leaves the new scene running.
        _finished = true;
        unscheduleUpdate();
        EventDispatcher::instance().setEnabled(true);
        endOutScene();
        Director::getInstance()->finishTransition(this, _inScene);
    }
}

void TransitionFade::onExit() {
    if (!_finished) {
        // Replaced while fading: both scenes go.
        _finished = true;
        EventDispatcher::instance().setEnabled(true);
        endOutScene();
        if (_inScene) {
            _inScene->onExit();
            _inScene->cleanup();
        }
    }
    Scene::onExit();
}

void TransitionFade::cleanup() { Scene::cleanup(); }

void TransitionFade::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!_switched && _outPicture) {
        _outPicture->visit(renderer, parentTransform, parentDirty);
    } else {
        Scene* shown = _switched ? _inScene : _outScene;
        if (shown) shown->visit(renderer, parentTransform, parentDirty);
    }
    // Strength of the cover. With a duration of 1 s, 0.25 s gives 0.25 / 0.5 = 0.5, and 0.75 s
    // gives 1 - 0.25 / 0.5 = 0.5 again. A zero duration skips the division and covers fully.
    double half = _duration * 0.5;
    double k = half <= 0 ? 1.0 : (_switched ? 1.0 - (_elapsed - half) / half : _elapsed / half);
    if (k < 0) k = 0;
    if (k > 1) k = 1;
    auto a = uint8_t(k * 255.0 + 0.5);
    if (a == 0) return;
    Size s = Director::getInstance()->getWinSize();
    // Premultiplied to suit the blend mode below: at a = 128 a channel of 255 becomes 255 * 128 /
    // 255 = 128.
    uint8_t r = uint8_t(_color.r * a / 255), g = uint8_t(_color.g * a / 255), b = uint8_t(_color.b * a / 255);
    Quad q;
    q.bl = Vertex{0, 0, r, g, b, a, 0, 0};
    q.br = Vertex{s.width, 0, r, g, b, a, 1, 0};
    q.tl = Vertex{0, s.height, r, g, b, a, 0, 1};
    q.tr = Vertex{s.width, s.height, r, g, b, a, 1, 1};
    renderer.addQuad(whiteTexture()->getName(), BlendFunc::ALPHA_PREMULTIPLIED, q);
}

}  // namespace eng
