// Rotates a node to an angle in degrees, clockwise, straight from the current angle (no shortest-way wrap).
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    bool init(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    // A change to a fixed value has no mirror image: the reverse is a copy.
    RotateTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

}  // namespace eng
