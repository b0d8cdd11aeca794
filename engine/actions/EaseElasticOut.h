// Eases out swinging around the end like a spring; the period sets the swing length.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return _period; }

protected:
    float _period = 0.3f;
};

}  // namespace eng
