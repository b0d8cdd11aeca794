// Skews a node by the given angles in degrees.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

}  // namespace eng
