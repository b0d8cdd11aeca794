/*
 * Sets a node's position in a single update, whatever the progress value.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace eng {

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

Place* Place::clone() const { return create(_position); }
// The earlier position is not recorded, so the reverse places the node at the same spot.
ActionInstant* Place::reverse() const { return clone(); }

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_position);
}

}  // namespace eng
