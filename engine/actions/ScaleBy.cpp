/*
 * Multiplies a node's two scale values by factors, blending linearly from the scale it had at
 * start.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return makeAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    _x = scaleX;
    _y = scaleY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _x, _y); }
// The inverse factors undo the change when run after it: a factor of 2 reverses to 0.5.
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1.f / _x, 1.f / _y); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // The product is taken once per start. From 1.5 with a factor of 2 the end is 3, and t = 0.5
    // gives 2.25.
    _endX = _startX * _x;
    _endY = _startY * _y;
}

void ScaleBy::update(float t) {
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setScaleX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setScaleY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
