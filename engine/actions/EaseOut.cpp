/*
 * Maps progress to a root curve and hands the same rate to EaseIn for the reverse.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>
#include "engine/actions/EaseIn.h"

namespace eng {

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::init(action);
}

EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseOut::reverse() const { return EaseIn::create(_inner->reverse(), _rate); }

float EaseOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // The rate must not be zero. Rate 2 turns t = 0.5 into about 0.707.
    return std::pow(t, 1.f / _rate);
}

}  // namespace eng
