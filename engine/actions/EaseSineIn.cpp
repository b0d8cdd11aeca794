/*
 * Maps progress to a slow-starting cosine curve and reverses through EaseSineOut.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>
#include "engine/actions/EaseSineOut.h"

namespace eng {

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makeAutoreleased<EaseSineIn>(action); }

EaseSineIn* EaseSineIn::clone() const { return create(_inner->clone()); }
// The two curves mirror each other: in(t) equals 1 - out(1 - t).
ActionEase* EaseSineIn::reverse() const { return EaseSineOut::create(_inner->reverse()); }

float EaseSineIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return 1.f - std::cos(t * 3.14159265358979f / 2.f);
}

}  // namespace eng
