/*
 * Records the view positions of a touch and converts them through the Director on each request, so
 * no converted value is stored.
 */
#include "engine/input/Touch.h"

#include "engine/core/Director.h"

namespace eng {

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    _id = id;
    _prevPoint = _point;
    _point = Vec2(viewX, viewY);
    if (!_started) {
        _started = true;
        _startPoint = _point;
        // With previous equal to start, the first delta is zero.
        _prevPoint = _point;
    }
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(_point); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }

}  // namespace eng
