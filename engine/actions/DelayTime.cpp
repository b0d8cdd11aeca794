/*
 * Supplies the factory for timed waits; the rest is inline.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

}  // namespace eng
