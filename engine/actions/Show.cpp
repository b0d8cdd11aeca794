/*
 * Sets the target's visible flag whatever the progress value, so a repeated update changes nothing
 * more; Hide serves as its reverse.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() { return makeAutoreleased<Show>(); }

bool Show::init() {
    return true;
}

Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

}  // namespace eng
