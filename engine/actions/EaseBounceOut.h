// Eases out bouncing on the end like a dropped ball.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
