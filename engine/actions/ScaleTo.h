// Scales a node to the given factors (negative factors flip it).
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    // A change to a fixed value has no mirror image: the reverse is a copy.
    ScaleTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

}  // namespace eng
