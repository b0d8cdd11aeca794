/*
 * Maps progress to four parabolic arcs that meet at 1, each later arc dipping less than the one
 * before.
 */
#include "engine/actions/EaseBounceOut.h"

#include <cmath>

namespace eng {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return makeAutoreleased<EaseBounceOut>(action); }

EaseBounceOut* EaseBounceOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseBounceOut::reverse() const { return EaseBounceOut::create(_inner->reverse()); }

float EaseBounceOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float n = 7.5625f, d = 2.75f;
    // Since n equals d squared, this arc reaches exactly 1 at t = 1/d, where the next takes over.
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace eng
