/*
 * Slides a node from its position at start along an offset and lays parabolic hops over the y
 * value.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    // A zero or negative count becomes 0, which leaves a straight slide without hops.
    _jumps = jumps > 0 ? jumps : 0;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Phase inside the current hop. With 2 jumps and height 40, t = 0.25 gives hop 0.5 and y = 40,
    // the peak; t = 1 gives 0.
    float hop = std::fmod(t * float(_jumps), 1.f);
    float y = _height * 4.f * hop * (1.f - hop);
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + y));
}

}  // namespace eng
