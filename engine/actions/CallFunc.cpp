/*
 * Wraps a std::function as an instant action; clone and reverse both copy it, so a reversed
 * sequence still makes the call.
 */
#include "engine/actions/CallFunc.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) { return makeAutoreleased<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    _function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return create(_function); }
ActionInstant* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function would throw.
    if (_function) _function();
}

}  // namespace eng
