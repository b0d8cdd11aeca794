/*
 * Toggles a node's visibility from progress; startWithTarget saves the visibility and stop
 * restores it while _target is still set.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

Blink* Blink::create(float duration, unsigned times) { return makeAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, unsigned times) {
    _times = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target || _times == 0) return;
    // Each blink is a slice: hidden in its first half, shown in its second.
    float slice = 1.f / float(_times);
    float m = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.1 hides and t = 0.3 shows. At t = 1 the remainder is 0,
    // which hides, so the final visibility comes from stop().
    _target->setVisible(m > slice / 2);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

}  // namespace eng
