// One finger (or the mouse) on the screen.
#pragma once
#include "engine/core/Types.h"

namespace eng {

class Touch {
public:
    int getId() const { return _id; }
    // Locations in design units (GL coordinates, origin bottom-left).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    // Locations in view pixels (origin top-left).
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    // The host reports a new view position; the first one of a touch is also its start.
    void setTouchInfo(int id, float viewX, float viewY);

private:
    int _id = 0;
    bool _started = false;
    Vec2 _point, _prevPoint, _startPoint;
};

}  // namespace eng
