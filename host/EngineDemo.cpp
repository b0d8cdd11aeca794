/*
 * Shows a square that pops in and counts the taps on it, built on the engine alone. init builds
 * the nodes and registers a touch listener; the listener's callback then raises _taps, pulses _box
 * and rewrites _label. registerScene files createScene under a name, so the scene can be opened by
 * that name.
 */
#include "host/EngineDemo.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/text/Label.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"

namespace host {

eng::Scene* EngineDemo::createScene() { return eng::createLayerScene<EngineDemo>(); }

void EngineDemo::registerScene() { eng::SceneRegistry::instance().add("EngineDemo", &EngineDemo::createScene); }

bool EngineDemo::init() {
    if (!Layer::init()) return false;
    // A solid 200 x 200 square in code, so the demo needs no asset.
    std::vector<unsigned char> px(200 * 200 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 30; px[i + 1] = 136; px[i + 2] = 229; px[i + 3] = 255;
    }
    auto* tex = new eng::Texture2D();
    tex->initWithPremultipliedRgba(200, 200, px.data());
    _box = eng::Sprite::createWithTexture(tex);
    // The sprite has the texture by now, so the reference from `new` is dropped here.
    tex->release();
    _box->setPosition(320, 568);
    addChild(_box);
    _label = eng::Label::createWithTTF("Tap the square", "POETSENONE-REGULAR.TTF", 48);
    _label->setPosition(320, 800);
    addChild(_label);
    // Starts at zero size, waits 0.5 s, then grows to full size in 0.24 s with a slight overshoot.
    _box->setScale(0);
    _box->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f),
                                           eng::EaseBackOut::create(eng::ScaleTo::create(0.24f, 1.f))}));
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        eng::Vec2 p = convertToNodeSpace(t->getLocation());
        // The point is in the layer's space, the same space as the box's bounding box. Returning
        // false leaves the touch unclaimed.
        if (!_box->getBoundingBox().containsPoint(p)) return false;
        ++_taps;
        eng::AudioEngine::playEffect("Btn_tap.mp3");
        _box->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 0.8f), eng::ScaleTo::create(0.1f, 1.f)}));
        _label->setString("Taps: " + std::to_string(_taps));
        eng::log("demo tap %d at Vec2(%0.2f,%0.2f)", _taps, p.x, p.y);
        return true;
    };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

}  // namespace host
