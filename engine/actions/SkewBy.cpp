/*
 * Adds fixed amounts to a node's skew, counted from wherever the node stands when the run starts.
 */
#include "engine/actions/SkewBy.h"

#include "engine/scene/Node.h"

namespace eng {

SkewBy* SkewBy::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewBy>(duration, skewX, skewY);
}

bool SkewBy::init(float duration, float skewX, float skewY) {
    _x = skewX;
    _y = skewY;
    return initWithDuration(duration);
}

SkewBy* SkewBy::clone() const { return create(_duration, _x, _y); }
SkewBy* SkewBy::reverse() const { return create(_duration, -_x, -_y); }

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getSkewX();
    _startY = target->getSkewY();
    // The end is worked out once per run, so frames do not pile up rounding errors. A node at 10
    // with 20 to add ends at 30, and t = 0.25 gives 15.
    _endX = _startX + _x;
    _endY = _startY + _y;
}

void SkewBy::update(float t) {
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setSkewX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setSkewY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
