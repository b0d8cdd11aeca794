/*
 * Hops a node from its position at start to a fixed end, working out the offset between them on
 * each update.
 */
#include "engine/actions/JumpTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    _end = position;
    _height = height;
    _jumps = jumps > 0 ? jumps : 0;
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target) return;
    // Lands on the stored end itself, free of rounding from start plus offset.
    if (t == 1.f) {
        _target->setPosition(_end);
        return;
    }
    Vec2 delta = _end - _start;
    // With 3 jumps, t = 0.5 gives 1.5, so hop is 0.5 and y equals the full height.
    float hop = std::fmod(t * float(_jumps), 1.f);
    float y = _height * 4.f * hop * (1.f - hop);
    _target->setPosition(_start + Vec2(delta.x * t, delta.y * t + y));
}

}  // namespace eng
