/*
 * Interpolates a node's skew from its value at the start of the run to fixed end values.
 */
#include "engine/actions/SkewTo.h"

#include "engine/scene/Node.h"

namespace eng {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::init(float duration, float skewX, float skewY) {
    _x = skewX;
    _y = skewY;
    return initWithDuration(duration);
}

SkewTo* SkewTo::clone() const { return create(_duration, _x, _y); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in init, since the skew may change between creation and start; target must
    // not be null. Going from 40 to 10, t = 0.5 gives 25.
    _startX = target->getSkewX();
    _startY = target->getSkewY();
    _endX = _x;
    _endY = _y;
}

void SkewTo::update(float t) {
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setSkewX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setSkewY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
