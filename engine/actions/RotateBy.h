// Rotates a node by an angle in degrees, clockwise.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Keeps the two amounts apart from the start and end values, which startWithTarget() fills in and
// update() blends between; an update therefore needs a start first.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    bool init(float duration, float angleX, float angleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

}  // namespace eng
