// Touches one at a time: the began handler claims a touch by answering true; moved, ended and
// cancelled then go only to the claimer. A swallowing claimer hides the touch from all below.
#pragma once
#include <functional>

#include "engine/input/EventListener.h"

namespace eng {

class Touch;
class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool init() { return true; }
    void setSwallowTouches(bool s) { _swallow = s; }
    bool isSwallowTouches() const { return _swallow; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool _swallow = false;
};

}  // namespace eng
