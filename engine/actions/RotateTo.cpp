/*
 * Turns a node's two rotation values linearly from where they stood at start to fixed angles.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float angle) {
    return makeAutoreleased<RotateTo>(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return makeAutoreleased<RotateTo>(duration, angleX, angleY);
}

bool RotateTo::init(float duration, float angleX, float angleY) {
    _x = angleX;
    _y = angleY;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(_duration, _x, _y); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so the turn begins from wherever earlier actions left the
    // node.
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
    _endX = _x;
    _endY = _y;
}

void RotateTo::update(float t) {
    // The blend is plain arithmetic on degrees: from 350 to 10, t = 0.5 gives 180, the long way
    // back.
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setRotationSkewX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setRotationSkewY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
