/*
 * Blends a node's two scale values linearly from what they were at start to fixed factors.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _x = scaleX;
    _y = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _x, _y); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at start, so one action can run on nodes of different scale and still end at the same
    // factors.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _endX = _x;
    _endY = _y;
}

void ScaleTo::update(float t) {
    // A flip passes through zero: from 1 to -1, t = 0.5 gives scale 0.
    if (!_target) return;
    // The last step sets the end value exactly.
    _target->setScaleX(t == 1.f ? _endX : _startX + (_endX - _startX) * t);
    _target->setScaleY(t == 1.f ? _endY : _startY + (_endY - _startY) * t);
}

}  // namespace eng
