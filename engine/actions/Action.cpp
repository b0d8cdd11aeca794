#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    _duration = d > 0 ? d : 0;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::advanceElapsed(float dt) {
    // The frame that starts an action is its time zero, so its dt belongs to the frame before.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
}

void ActionInterval::step(float dt) {
    advanceElapsed(dt);
    float t = 1.f;
    if (!isDone()) t = float(std::min(1.0, _elapsed / double(_duration)));
    update(t);
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= double(_duration); }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    if (_done) return;
    _done = true;  // before update: the callback may restart or stop this action
    update(1.f);
}

}  // namespace eng
