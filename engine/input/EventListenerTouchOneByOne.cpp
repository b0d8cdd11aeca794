/*
 * Creates touch listeners as autoreleased objects; callers retain those they keep.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

}  // namespace eng
