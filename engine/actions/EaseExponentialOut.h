// Eases out fast then slowing exponentially.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
