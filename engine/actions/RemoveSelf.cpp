#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
ActionInstant* RemoveSelf::reverse() const { return clone(); }

void RemoveSelf::update(float t) {
    (void)t;
    // The node may be released here; the action manager keeps it alive until the step ends.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace eng
