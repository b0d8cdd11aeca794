/*
 * Creates keyboard listeners as autoreleased objects; callers retain those they keep.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create() { return makeAutoreleased<EventListenerKeyboard>(); }

}  // namespace eng
