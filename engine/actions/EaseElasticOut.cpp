/*
 * Maps progress to a decaying sine wave around 1, carrying the period through clone and reverse.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>

namespace eng {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) { return makeAutoreleased<EaseElasticOut>(action, period); }

bool EaseElasticOut::init(ActionInterval* action, float period) {
    _period = period;
    return ActionEase::init(action);
}

EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }
ActionEase* EaseElasticOut::reverse() const { return EaseElasticOut::create(_inner->reverse(), _period); }

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float pi = 3.14159265358979f;
    // The period is a divisor, so it must not be zero. With 0.3, t = 0.5 gives 0.03125 * 0.5 + 1,
    // about 1.016.
    return std::pow(2.f, -10.f * t) * std::sin((t - _period / 4.f) * 2.f * pi / _period) + 1.f;
}

}  // namespace eng
