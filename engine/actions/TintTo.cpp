/*
 * Blends each colour channel from the value read at the start of the run to a fixed end value.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest step: 0 to 255 at t = 0.5 is 127.5, stored as 128. The clamp matters
    // when t leaves 0..1: 200 to 250 at t = 1.5 is 275, stored as 255.
    float v = std::round(float(a) + (float(b) - float(a)) * t);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) { return makeAutoreleased<TintTo>(duration, color); }
TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (_target) _target->setColor(Color3B(mix(_from.r, _to.r, t), mix(_from.g, _to.g, t), mix(_from.b, _to.b, t)));
}

}  // namespace eng
