/*
 * Warps the progress of a wrapped action: ActionEase passes start and stop on to the inner action
 * and gives it ease(t) in place of t. The inner action is driven through update alone, and its
 * duration is read once, at init. Subclasses supply the curve, and reversing wraps the reversed
 * inner action in a suitable curve.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace eng {

bool ActionEase::init(ActionInterval* action) {
    // Null is refused here because start, update, clone and reverse use _inner unchecked.
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is stopped before the base class, and only while there is a target.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Only the input is clamped: the inner action can still receive less than 0 from EaseBackIn,
    // or more than 1 from EaseBackOut and EaseElasticOut.
    if (t <= 0.f) t = 0.f;
    if (t >= 1.f) t = 1.f;
    _inner->update(ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeAutoreleased<EaseBackIn>(action); }
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(_inner->reverse()); }

float EaseBackIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = 1.70158f;
    return t * t * ((s + 1.f) * t - s);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeAutoreleased<EaseBackOut>(action); }
EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(_inner->reverse()); }

float EaseBackOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = 1.70158f;
    t -= 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return makeAutoreleased<EaseBounceOut>(action); }
EaseBounceOut* EaseBounceOut::clone() const { return create(_inner->clone()); }
// A bounce is reversed with the same curve, so the way back also bounces at its end.
ActionEase* EaseBounceOut::reverse() const { return EaseBounceOut::create(_inner->reverse()); }

float EaseBounceOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    _period = period;
    return ActionEase::init(action);
}

EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }
ActionEase* EaseElasticOut::reverse() const { return EaseElasticOut::create(_inner->reverse(), _period); }

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float pi = 3.14159265358979f;
    // The quarter-period shift makes the sine -1 at t = 0, so the curve starts from 0.
    return std::pow(2.f, -10.f * t) * std::sin((t - _period / 4.f) * 2.f * pi / _period) + 1.f;
}

}  // namespace eng
