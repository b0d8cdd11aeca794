// Eases out overshooting the end a little before settling (overshoot 1.70158).
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
