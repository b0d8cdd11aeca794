/*
 * Applies one-off changes to a node, or calls a function, from update. Progress is ignored, so
 * every update call repeats the effect. Show and Hide reverse into each other, while the other
 * actions have no opposite and reverse into a copy of themselves.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() { return makeAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

Place* Place::clone() const { return create(_position); }
// The node's earlier position is not recorded, so reversing places it at the same point again.
ActionInstant* Place::reverse() const { return clone(); }

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
// The reverse removes the node as well; it does not put it back.
ActionInstant* RemoveSelf::reverse() const { return clone(); }

void RemoveSelf::update(float t) {
    (void)t;
    // The node may be released here; the action manager keeps it alive until the step ends.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> function) { return makeAutoreleased<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    _function = std::move(function);
    return true;
}

// The clone gets its own copy of the function object, including anything captured by value.
CallFunc* CallFunc::clone() const { return create(_function); }
ActionInstant* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float t) {
    (void)t;
    // An empty function is skipped, since calling one would throw std::bad_function_call. Nothing
    // follows the call, so the function may stop this action.
    if (_function) _function();
}

}  // namespace eng
