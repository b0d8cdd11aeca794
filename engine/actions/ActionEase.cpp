/*
 * Drives an inner action through update() alone: progress is clamped to 0..1 and mapped by ease(),
 * and the inner step() is not called.
 */
#include "engine/actions/ActionEase.h"

namespace eng {

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // A second stop() finds _target null and does not reach the inner action again.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (t <= 0.f) t = 0.f;
    if (t >= 1.f) t = 1.f;
    _inner->update(ease(t));
}

}  // namespace eng
