/*
 * Routes touch and key events to virtual handlers that a screen overrides. With Fingers::Each the
 * events pass straight through. With OneAtATime the listener's callbacks let only leadFinger
 * through and queue other fingers in waitingFingers by order of landing; when the lead lifts, the
 * queue is worked from the front until a finger is accepted.
 */
#include "Classes/kit/TouchLayer.h"

#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

void TouchLayer::registerListeners(Fingers fingers) {
    fingerMode = fingers;
    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    if (fingers == Fingers::Each) {
        touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        touchListener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    } else {
        touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
            if (leadFinger >= 0) {
                // The waiting finger is claimed by returning true, since a one-by-one listener
                // gets no later events for a touch it refused.
                waitingFingers.push_back(t);
                return true;
            }
            return beginLead(t, e);
        };
        touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) {
            // Moves of a waiting finger are not passed on; its touch object still supplies the
            // current place at the handover.
            if (t->getId() == leadFinger) onTouchMoved(t, e);
        };
        touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
            if (t->getId() != leadFinger) {
                // A waiting finger that lifts leaves the queue, so it cannot begin after it has
                // gone.
                forgetWaiting(t);
                return;
            }
            onTouchEnded(t, e);
            // Cleared only after the handler has run, and before the loop below, which depends on
            // -1 to start.
            leadFinger = -1;
            // The next finger still down takes over: it begins where it landed (what it meant
            // to take) and moves on to where it is.
            while (leadFinger < 0 && !waitingFingers.empty()) {
                // If fingers 1 and 2 wait and onTouchBegan refuses 1, beginLead sets leadFinger
                // back to -1 and the loop tries 2.
                eng::Touch* next = waitingFingers.front();
                waitingFingers.erase(waitingFingers.begin());
                // This touch lives on the stack for one call, so a handler must not keep the
                // pointer it gets in onTouchBegan.
                eng::Touch landing;
                landing.setTouchInfo(next->getId(), next->getStartLocationInView().x, next->getStartLocationInView().y);
                // A finger that has not moved since landing gets no extra move.
                if (beginLead(&landing, e) && next->getLocationInView() != next->getStartLocationInView())
                    onTouchMoved(next, e);
            }
        };
        touchListener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) {
            if (t->getId() == leadFinger) {
                // A cancelled lead starts no handover; the queue stays as it is.
                leadFinger = -1;
                onTouchCancelled(t, e);
            }
            forgetWaiting(t);
        };
    }
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);

    keyListener = eng::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keyListener, this);
}

bool TouchLayer::beginLead(eng::Touch* touch, eng::Event* event) {
    // Set before the handler runs and taken back if it refuses, so a refused touch does not block
    // the next one.
    leadFinger = touch->getId();
    if (onTouchBegan(touch, event)) return true;
    leadFinger = -1;
    return false;
}

void TouchLayer::forgetWaiting(eng::Touch* touch) {
    for (size_t i = 0; i < waitingFingers.size(); ++i)
        if (waitingFingers[i]->getId() == touch->getId()) {
            waitingFingers.erase(waitingFingers.begin() + long(i));
            return;
        }
}

void TouchLayer::fitToScreen() { setScale(mrXscale, mrYscale); }

eng::Vec2 TouchLayer::toLayer(eng::Touch* touch) const {
    // convertToGL turns the view's location into GL coordinates; the node-space step then undoes
    // this layer's own scale, including the one fitToScreen sets.
    return convertToNodeSpace(eng::Director::getInstance()->convertToGL(touch->getLocationInView()));
}

bool TouchLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // An override that needs touchPoint has to call this base version first.
    touchPoint = toLayer(touch);
    return true;
}

void TouchLayer::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void TouchLayer::onTouchEnded(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void TouchLayer::onTouchCancelled(eng::Touch*, eng::Event*) {}

void TouchLayer::onKeyReleased(eng::KeyCode, eng::Event*) {}

void TouchLayer::setTouchOn() {
    // There is no listener until registerListeners has run; before that the call does nothing.
    if (touchListener) touchListener->setEnabled(true);
}

void TouchLayer::setTouchOff() {
    if (touchListener) touchListener->setEnabled(false);
}
