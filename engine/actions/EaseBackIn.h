// Eases in with a small pull back before moving (overshoot 1.70158).
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
