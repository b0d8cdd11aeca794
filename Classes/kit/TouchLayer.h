// The layer every screen derives from: a swallowing one-by-one touch listener and a keyboard
// listener bound to the handlers below, the latest touch point in layer coordinates, and the
// screen fit as the last step of init.
#pragma once
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

class TouchLayer : public eng::Layer {
public:
    // The defaults store the touch point; began accepts every touch.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // Ignores every key.
    virtual void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);
    void setTouchOn();
    void setTouchOff();

protected:
    void registerListeners();
    // Undo the screen's stretch: scale about the centre by the fit scales.
    void fitToScreen();
    // Location in view, to GL coordinates, to this layer's node space.
    eng::Vec2 toLayer(eng::Touch* touch) const;

    eng::Vec2 touchPoint;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    eng::EventListenerKeyboard* keyListener = nullptr;
};
