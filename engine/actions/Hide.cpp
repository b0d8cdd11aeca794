/*
 * Clears the target's visible flag when updated, whatever the progress value.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"
#include "engine/actions/Show.h"

namespace eng {

Hide* Hide::create() { return makeAutoreleased<Hide>(); }

bool Hide::init() {
    return true;
}

Hide* Hide::clone() const { return create(); }
// Always shows the node, even if it was already hidden before this action ran.
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

}  // namespace eng
