// Eases out with t raised to one over the rate.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return _rate; }

protected:
    float _rate = 2.f;
};

}  // namespace eng
