// Skews a node to the given angles in degrees.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    // A change to a fixed value has no mirror image: the reverse is a copy.
    SkewTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

}  // namespace eng
