// The layer every screen derives from: a swallowing one-by-one touch listener and a keyboard
// listener bound to the handlers below, the latest touch point in layer coordinates, and the
// screen fit as the last step of init.
#pragma once
#include <vector>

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
    // A touch taken away without a lift (a host dialog opened): nothing by default.
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    // Ignores every key.
    virtual void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);
    void setTouchOn();
    void setTouchOff();
    // Undo the screen's stretch: scale about the centre by the fit scales (the host calls it
    // again when the window changes size).
    void fitToScreen();

    // How the handlers hear several fingers at once. Each: every finger is a touch of its own
    // (taps, drawing). OneAtATime, for a game that carries one thing (a ring, a held key, a
    // route): the handlers hear one finger from its down to its lift; a finger that lands
    // meanwhile waits and, if still down when that one lifts, begins then (where it landed,
    // then moved to where it is), so it neither takes over the first one's drag nor is
    // dropped. A tap made while another finger is busy is not heard.
    enum class Fingers { Each, OneAtATime };

protected:
    void registerListeners(Fingers fingers = Fingers::Each);
    bool beginLead(eng::Touch* touch, eng::Event* event);
    void forgetWaiting(eng::Touch* touch);
    // Location in view, to GL coordinates, to this layer's node space.
    eng::Vec2 toLayer(eng::Touch* touch) const;

    eng::Vec2 touchPoint;
    Fingers fingerMode = Fingers::Each;
    int leadFinger = -1;                  // OneAtATime: the touch the handlers hear, or -1
    std::vector<eng::Touch*> waitingFingers;  // OneAtATime: claimed, begun when the lead lifts
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    eng::EventListenerKeyboard* keyListener = nullptr;
};
