/*
 * Listener for keys, with one callback for presses and one for releases. Both start empty, and
 * calling an empty std::function throws, so test first.
 */
#pragma once
#include <functional>

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

namespace eng {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace eng
