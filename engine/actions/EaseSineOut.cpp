/*
 * Maps progress to a slow-ending sine curve and reverses through EaseSineIn.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>
#include "engine/actions/EaseSineIn.h"

namespace eng {

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makeAutoreleased<EaseSineOut>(action); }

EaseSineOut* EaseSineOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseSineOut::reverse() const { return EaseSineIn::create(_inner->reverse()); }

float EaseSineOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // The angle runs from 0 to a quarter turn; t = 0.5 gives about 0.707.
    return std::sin(t * 3.14159265358979f / 2.f);
}

}  // namespace eng
