/*
 * Maps progress to a power curve and hands the same rate to EaseOut for the reverse.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>
#include "engine/actions/EaseOut.h"

namespace eng {

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseIn>(action, rate); }

bool EaseIn::init(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::init(action);
}

EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseIn::reverse() const { return EaseOut::create(_inner->reverse(), _rate); }

float EaseIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // A rate above 1 starts slowly: rate 2 turns t = 0.5 into 0.25.
    return std::pow(t, _rate);
}

}  // namespace eng
