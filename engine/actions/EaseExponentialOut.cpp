/*
 * Maps progress to one minus a decaying power of two, and reverses with the same curve.
 */
#include "engine/actions/EaseExponentialOut.h"

#include <cmath>

namespace eng {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) { return makeAutoreleased<EaseExponentialOut>(action); }

EaseExponentialOut* EaseExponentialOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseExponentialOut::reverse() const { return EaseExponentialOut::create(_inner->reverse()); }

float EaseExponentialOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    // Needed for an exact end: the formula gives only about 0.999 at t = 1.
    if (t >= 1.f) return 1.f;
    return 1.f - std::pow(2.f, -10.f * t);
}

}  // namespace eng
