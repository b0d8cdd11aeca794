/*
 * Maps progress to a cubic that goes negative before it rises, and pairs with EaseBackOut for the
 * reverse.
 */
#include "engine/actions/EaseBackIn.h"

#include <cmath>
#include "engine/actions/EaseBackOut.h"

namespace eng {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeAutoreleased<EaseBackIn>(action); }

EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(_inner->reverse()); }

float EaseBackIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = 1.70158f;
    // Negative until t reaches about 0.63; t = 0.5 gives about -0.088.
    return t * t * ((s + 1.f) * t - s);
}

}  // namespace eng
