#include "Classes/kit/TouchLayer.h"

#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

void TouchLayer::registerListeners() {
    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);

    keyListener = eng::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keyListener, this);
}

void TouchLayer::fitToScreen() { setScale(mrXscale, mrYscale); }

eng::Vec2 TouchLayer::toLayer(eng::Touch* touch) const {
    return convertToNodeSpace(eng::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

bool TouchLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = toLayer(touch);
    return true;
}

void TouchLayer::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void TouchLayer::onTouchEnded(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void TouchLayer::onKeyReleased(eng::KeyCode, eng::Event*) {}

void TouchLayer::setTouchOn() {
    if (touchListener) touchListener->setEnabled(true);
}

void TouchLayer::setTouchOff() {
    if (touchListener) touchListener->setEnabled(false);
}
