/*
 * Turns a node by an amount on its two rotation values, blending linearly from where they stood at
 * start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float angle) {
    // One angle goes to both values, so they turn together.
    return makeAutoreleased<RotateBy>(duration, angle, angle);
}

RotateBy* RotateBy::create(float duration, float angleX, float angleY) {
    return makeAutoreleased<RotateBy>(duration, angleX, angleY);
}

bool RotateBy::init(float duration, float angleX, float angleY) {
    _x = angleX;
    _y = angleY;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(_duration, _x, _y); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_x, -_y); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
    // The end is fixed here, once per start, so running the same action again turns the node
    // further. From 30 with an angle of 90 the end is 120, and t = 0.5 gives 75.
    _endX = _startX + _x;
    _endY = _startY + _y;
}

void RotateBy::update(float t) {
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setRotationSkewX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setRotationSkewY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
