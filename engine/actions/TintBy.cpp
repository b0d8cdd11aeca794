/*
 * Shifts a node's colour by signed amounts, each frame computed afresh from the colour read at the
 * start.
 */
#include "engine/actions/TintBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
uint8_t add(uint8_t base, int16_t delta, float t) {
    // Computed in float so the sum can leave the byte range before it is clamped: 200 + 100 gives
    // 255, and 10 - 20 gives 0.
    float v = std::round(float(base) + float(delta) * t);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return makeAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    _dr = dr;
    _dg = dg;
    _db = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }
// Clamping loses the excess: 200 + 100 stops at 255, and the reverse then leads to 155.
TintBy* TintBy::reverse() const { return create(_duration, int16_t(-_dr), int16_t(-_dg), int16_t(-_db)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (_target) _target->setColor(Color3B(add(_from.r, _dr, t), add(_from.g, _dg, t), add(_from.b, _db, t)));
}

}  // namespace eng
