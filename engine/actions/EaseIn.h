// Eases in with t raised to the rate.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return _rate; }

protected:
    float _rate = 2.f;
};

}  // namespace eng
