/*
 * Inverts the target's current visibility on each update, so a second update undoes the first, and
 * a plain copy can serve as the reverse.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace eng {

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }

bool ToggleVisibility::init() {
    return true;
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ActionInstant* ToggleVisibility::reverse() const { return clone(); }

void ToggleVisibility::update(float t) {
    (void)t;
    if (_target) _target->setVisible(!_target->isVisible());
}

}  // namespace eng
