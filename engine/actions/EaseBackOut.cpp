/*
 * Maps progress to a cubic that passes 1 and comes back to it, and pairs with EaseBackIn for the
 * reverse.
 */
#include "engine/actions/EaseBackOut.h"

#include <cmath>
#include "engine/actions/EaseBackIn.h"

namespace eng {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeAutoreleased<EaseBackOut>(action); }

EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(_inner->reverse()); }

float EaseBackOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = 1.70158f;
    // Shifted to run from -1 to 0; t = 0.5 becomes -0.5 and yields about 1.088.
    t -= 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

}  // namespace eng
