/*
 * Blends opacity from the value read in startWithTarget to a fixed end, so starting must come
 * before updating.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float v = float(_from) + (float(_to) - float(_from)) * t;
    v = std::round(v);
    // An overshooting ease can push t past 1, and converting an out-of-range float to uint8_t is
    // undefined, hence the clamp.
    _target->setOpacity(uint8_t(v < 0 ? 0 : v > 255 ? 255 : v));
}

}  // namespace eng
